// Every text the player reads, by a stable key, and the lookup that gives it in the running language.
#pragma once

#include "engine/Engine.h"

#include <array>
#include <cstddef>

namespace game {

// One text the player reads. The order is the order of `kTexts`.
enum class Text : unsigned char {
    PrivacyPolicy,
    QuitTitle,
    QuitYes,
    QuitNo,
    TapToPour,
    PowderChocolate,
    PowderPeach,
    HotWaterDrag,
    WhiskDrag,
    BowlAside,
    PiecesChocolate,
    PiecesPeach,
    MilkDrag,
    OvenDoorOpen,
    OvenDoorClose,
    OvenBowlChocolate,
    OvenBowlPeach,
    OvenTurnOn,
    OvenBowlOut,
    MixtureChocolate,
    MixturePeach,
    ExtractChocolate,
    ExtractPeach,
    ExtractOpen,
    ExtractPourChocolate,
    ExtractPourPeach,
    SaltTap,
    SaltDrag,
    MixerTap,
    CreamMixerDrag,
    CreamMixerOn,
    CreamFold,
    MixerDrag,
    MixerOn,
    ContainerOpen,
    ContainerFill,
    ContainerClose,
    FridgeOpen,
    FridgeClose,
    FreezerOpen,
    FreezerOpenAgain,
    FreezerClose,
    FridgeStore,
    ContainerTakeOut,
    ContainerOpenAgain,
    ScoopToContainer,
    ScoopTap,
    ScoopToBowl,
    GrownUpTitle,
    GrownUpLine1,
    GrownUpLine2,
    GrownUpHold,
    ScreenshotSaved,
    ScreenshotFailed,
    SavePicture,
    PictureFailed,
};

// A text's stable key (the catalogues' context, never shown) and the game's own English wording.
struct TextEntry {
    Text id;
    const char* key;
    const char* english;
};

// Every text, in the order of `Text`.
extern const std::array<TextEntry, 56> kTexts;

// The row of `id` in `kTexts`.
const TextEntry& textEntry(Text id);

// `id` in the language `engine` was made with; English where the catalogue has no translation. The text
// lives as long as the engine.
const char* say(const engine::Engine& engine, Text id);

} // namespace game
