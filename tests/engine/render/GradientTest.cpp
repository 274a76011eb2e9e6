#include <gtest/gtest.h>

#include "engine/render/Gradient.h"

namespace {

using engine::Color;
using engine::Gradient;

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

// Red at 0.2, green at 0.6, blue at 1 (listed out of order); alpha 0 at 0.5 and 1 at 1.
Gradient ThreeColours() {
    Gradient g;
    g.colorKeys = {{{0, 0, 1, 0.3f}, 1.f}, {{1, 0, 0, 1}, 0.2f}, {{0, 1, 0, 1}, 0.6f}};
    g.alphaKeys = {{0.f, 0.5f}, {1.f, 1.f}};
    return g;
}

TEST(GradientTest, EvaluatesLinearlyBetweenKeysAndHoldsTheEndKeysOutsideThem) {
    const Gradient g = ThreeColours();
    struct Case {
        float t;
        Color expected;
    };
    const Case cases[] = {
        {-1.f, {1, 0, 0, 0}},        // before every key: the first colour and alpha
        {0.2f, {1, 0, 0, 0}},        // on a key
        {0.4f, {0.5f, 0.5f, 0, 0}},  // halfway from red to green; alpha still 0
        {0.75f, {0, 0.625f, 0.375f, 0.5f}},
        {1.f, {0, 0, 1, 1}},  // the colour key's own alpha is not used
        {3.f, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(GradientTest, MissingKeysGiveWhiteAndFullAlpha) {
    ExpectColor(Gradient{}.Evaluate(0.5f), Color::White());

    Gradient onlyColour;
    onlyColour.colorKeys = {{{0.2f, 0.4f, 0.6f, 0.f}, 0.f}};
    ExpectColor(onlyColour.Evaluate(0.7f), {0.2f, 0.4f, 0.6f, 1.f});

    Gradient onlyAlpha;
    onlyAlpha.alphaKeys = {{0.f, 0.f}, {1.f, 1.f}};
    ExpectColor(onlyAlpha.Evaluate(0.25f), {1, 1, 1, 0.25f});
}

TEST(GradientTest, KeysAtTheSameTimeMakeAHardEdge) {
    Gradient g;
    g.colorKeys = {{{0, 1, 0, 1}, 0.f}, {{1, 0, 0, 1}, 0.5f}, {{0, 0, 1, 1}, 0.5f}};
    ExpectColor(g.Evaluate(0.25f), {0.5f, 0.5f, 0, 1});
    ExpectColor(g.Evaluate(0.4999f), {0.9998f, 0.0002f, 0, 1});
    ExpectColor(g.Evaluate(0.5f), {0, 0, 1, 1});
    ExpectColor(g.Evaluate(0.9f), {0, 0, 1, 1});
}

}  // namespace
