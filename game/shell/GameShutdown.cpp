#include "GameShutdown.h"

#include "board_model/ItemModel.h"

void ShutdownGameWriters() {
    // The daily calendar's writer stops here as well once it lands.
    ItemModel::GetInstance();
}
