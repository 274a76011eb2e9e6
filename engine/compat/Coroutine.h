// Coroutine names for both standard libraries we build with.
//
// g++ 12 ships <coroutine>; the libc++ 13 of the web toolchain only has
// <experimental/coroutine>. Engine and game code include this header and use
// engine::compat::coroutine_handle and friends, never the std names directly.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::compat {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::compat
#else
#include <experimental/coroutine>
namespace engine::compat {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::compat
#endif
