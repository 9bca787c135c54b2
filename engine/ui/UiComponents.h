#pragma once
// Registers the widgets of this piece by name ("ScrollRect") for templates.
namespace engine {
void RegisterUiComponents();
}
