#pragma once
// The one place that names the coroutine header, so a toolchain that still ships it as
// <experimental/coroutine> needs a change here only.
#if __has_include(<coroutine>)
#include <coroutine>
namespace coro = std;
#else
#include <experimental/coroutine>
namespace coro = std::experimental;
#endif
