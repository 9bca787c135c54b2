#pragma once
// Deletes everything the player has and quits: the native SDK's data, every key of the
// store, the social log-ins, and both files (their writers stop first without writing,
// so nothing brings them back). No frame runs after it.
class ILayers;

void DeleteGameData(ILayers* layers);
