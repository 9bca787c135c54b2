#pragma once
// Registers every component type that templates and scenes name (engine and game).
void RegisterGameComponents();
