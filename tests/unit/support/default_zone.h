// Runs a test under the default local-time rule (TZ unset: five hours west of Greenwich with
// the United States daylight-saving rule of 1994) and puts the caller's TZ back afterwards.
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
