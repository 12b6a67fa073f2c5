namespace Game {
// The version shown in the log at start-up.
const char* const kVersion = "0.1.0";
}  // namespace Game
