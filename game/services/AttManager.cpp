/*
 * Creates the controller at start-up so its frame gate can run, and clears the shared hooks for
 * tests.
 */
#include "AttManager.h"

#include "services/ATTController.h"

void AttManager::Init() {
    ATTController::GetInstance();
}

void AttManager::ResetForTests() {
    InstanceGuidePanel = nullptr;
    AttEndCallback = nullptr;
    CallGDPR = nullptr;
}
