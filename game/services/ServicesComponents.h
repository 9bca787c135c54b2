#pragma once
// Registers the services' component types by name (the start scene places "MySdkTool").
void RegisterServicesComponents();
