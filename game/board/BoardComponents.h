#pragma once
// Registers the board's components with the engine's registry ("TouchController"), so
// that templates can name them. Call once before any template is read.
void RegisterBoardComponents();
