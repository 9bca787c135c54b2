#pragma once
// Stops the game's file writers after a last write of what is pending (at quit).
void ShutdownGameWriters();
