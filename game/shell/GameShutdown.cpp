/*
 * Shuts down the saved-board model first, then the daily calendar if it can still be reached.
 */
#include "GameShutdown.h"

#include "board_model/ItemModel.h"
#include "daily/DailyDate.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

void ShutdownGameWriters() {
    ItemModel::GetInstance().Shutdown();
    GameFacade* facade = GameFacade::GetInstance();
    // The calendar is reached through the facade, so this must run before the facade is destroyed,
    // or the calendar is passed over.
    if (facade != nullptr && facade->uiManager() != nullptr &&
        facade->uiManager()->dailyDate() != nullptr) {
        facade->uiManager()->dailyDate()->Shutdown();
    }
}
