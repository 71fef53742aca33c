#pragma once
namespace engine {
// Makes the audio module's types known by name to the data loader.
void RegisterAudioTypes();
}  // namespace engine
