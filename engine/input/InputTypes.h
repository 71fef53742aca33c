#pragma once
namespace engine {
// Makes the input module's types known by name to the data loader. Input has no components or
// assets today (the game's input handler is a game behaviour); the call keeps every module's
// start-up the same.
void RegisterInputTypes();
}  // namespace engine
