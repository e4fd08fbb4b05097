// Runs a test with TZ unset, or under a given TZ, and puts the caller's TZ back afterwards.
// The program's results do not depend on TZ; tests set it to show that, and to read the
// time-zone database through the C library.
#pragma once

#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

namespace marshwick::testing {

class DefaultZone {
 public:
  DefaultZone() {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    ::unsetenv("TZ");
    ::tzset();
  }
  // Runs under the given TZ instead.
  explicit DefaultZone(const char* tz) : DefaultZone() {
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~DefaultZone() {
    if (saved_) {
      ::setenv("TZ", saved_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  DefaultZone(const DefaultZone&) = delete;
  DefaultZone& operator=(const DefaultZone&) = delete;

 private:
  std::optional<std::string> saved_;
};

}  // namespace marshwick::testing
