// The message of the exception an action raises, for tests that check error texts exactly.
#pragma once

#include "rtl/SysUtils.h"

#include <utility>

// The message of the exception of class E (or a descendant) that AAction raises; empty when it
// raises nothing. An exception of another class passes through and fails the test.
template <class E = Exception, class F>
String MessageOf(F&& AAction) {
  try {
    std::forward<F>(AAction)();
  } catch (const E& Error) {
    return Error.Message();
  }
  return "";
}
