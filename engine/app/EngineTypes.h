#pragma once
namespace engine {
// Registers the types of every headless engine module (core, physics, render, anim, ui, input,
// audio) with the type registry, so data files can name them.
void RegisterEngineTypes();
}  // namespace engine
