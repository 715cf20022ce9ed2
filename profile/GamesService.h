// What the profile needs of the games service: the signed-in state, the player's
// name and the cloud saved game. Completions arrive later on the frame thread.
#pragma once

#include <functional>
#include <string>

class GamesService {
 public:
  virtual ~GamesService() = default;
  virtual bool IsSignedIn() const = 0;
  virtual std::string PlayerName() const = 0;
  // Opens the saved game of that name; done(opened, contents) runs later.
  virtual void OpenSavedGame(const std::string& name, std::function<void(bool opened, std::string contents)> done) = 0;
  // Writes the contents of an opened saved game with a description.
  virtual void CommitSavedGame(const std::string& name, const std::string& contents,
                               const std::string& description) = 0;
};
