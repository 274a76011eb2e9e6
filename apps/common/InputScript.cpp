#include "apps/common/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/input/Input.h"

namespace app {
namespace {

bool ParseNumber(const std::string& token, double& out) {
    std::istringstream in(token);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out);
}

}  // namespace

std::optional<InputScript> ParseInputScript(const std::string& file, const std::string& text,
                                            std::string& error) {
    InputScript script;
    script.file = file;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos)
            line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;)
            tokens.push_back(w);
        if (tokens.empty())
            continue;
        auto fail = [&](const std::string& why) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        ScriptCommand command;
        command.line = number;
        if (!ParseNumber(tokens[0], command.time) || command.time < 0.0) {
            return fail("expected a time in seconds first, found '" + tokens[0] + "'");
        }
        if (tokens.size() < 2)
            return fail("expected a command after the time");
        const std::string& verb = tokens[1];
        if (verb == "down") {
            command.verb = ScriptVerb::Down;
        } else if (verb == "move") {
            command.verb = ScriptVerb::Move;
        } else if (verb == "up") {
            command.verb = ScriptVerb::Up;
        } else if (verb == "tap") {
            command.verb = ScriptVerb::Tap;
        } else {
            return fail("unknown command '" + verb + "' (expected down, move, up or tap)");
        }
        double x = 0.0;
        double y = 0.0;
        if (tokens.size() != 4 || !ParseNumber(tokens[2], x) || !ParseNumber(tokens[3], y)) {
            return fail("expected 'T " + verb + " X Y' with X and Y in screen pixels");
        }
        command.position = {static_cast<float>(x), static_cast<float>(y)};
        script.commands.push_back(command);
    }
    std::stable_sort(
        script.commands.begin(), script.commands.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

void ScriptPlayer::QueueDue(double frameTime) {
    using engine::PointerEventKind;
    if (pendingUp_) {
        engine::Input::Queue({PointerEventKind::Up, pendingUpAt_});
        pendingUp_ = false;
    }
    constexpr double kEpsilon = 1e-6;
    while (next_ < script_.commands.size() &&
           script_.commands[next_].time <= frameTime + kEpsilon) {
        const ScriptCommand& c = script_.commands[next_++];
        switch (c.verb) {
            case ScriptVerb::Down:
                engine::Input::Queue({PointerEventKind::Down, c.position});
                break;
            case ScriptVerb::Move:
                engine::Input::Queue({PointerEventKind::Move, c.position});
                break;
            case ScriptVerb::Up:
                engine::Input::Queue({PointerEventKind::Up, c.position});
                break;
            case ScriptVerb::Tap:
                engine::Input::Queue({PointerEventKind::Down, c.position});
                pendingUp_ = true;
                pendingUpAt_ = c.position;
                break;
        }
    }
}

}  // namespace app
