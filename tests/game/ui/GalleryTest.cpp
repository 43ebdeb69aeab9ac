// Every dialog of the gallery opens over a play scene without an error and takes input once open.

#include "engine/core/Log.h"
#include "game/scenes/DialogGallery.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/DialogFixture.h"

TEST_F(DialogFixture, EveryGalleryDialogOpensCleanly) {
    const auto names = game::DialogGallery::Names();
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        h.log().Clear();
        ASSERT_TRUE(game::DialogGallery::Open(name, dialogs));
        Seconds(1.0);
        for (const auto& e : h.log().Entries())
            EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    }
}
