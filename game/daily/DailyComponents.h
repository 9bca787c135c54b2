#pragma once
// Registers the daily screens' component types by name (the rank screen's recycled list).
void RegisterDailyComponents();
