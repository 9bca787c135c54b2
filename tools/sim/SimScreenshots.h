#pragma once
// Installs the software renderer as the harness's screenshot writer.
void InstallSimScreenshots();
