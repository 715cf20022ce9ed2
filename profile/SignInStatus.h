// The outcome of a games-service sign-in.
#pragma once

enum class SignInStatus { Success, InternalError, Canceled };

inline const char* ToString(SignInStatus status) {
  switch (status) {
    case SignInStatus::Success: return "Success";
    case SignInStatus::InternalError: return "InternalError";
    case SignInStatus::Canceled: return "Canceled";
  }
  return "InternalError";
}
