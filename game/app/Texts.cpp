// The game's texts in English, the language it is written in, with the keys the translations use.
#include "app/Texts.h"

namespace game {

// A row's position is what finds it: textEntry indexes by the numeric value of the id and does not
// look at the id column. MilkDrag has the value 12, so it must be the thirteenth row. A new text
// needs an enumerator, a row at the same position, and a larger array size both here and in the
// header. Too many rows fail to compile, but too few do not: the entries left over get a null key
// and null wording. The line breaks, and the space that ends "Saved ", are part of the wording.
const std::array<TextEntry, 56> kTexts{{
    {Text::PrivacyPolicy, "home.privacy", "Privacy Policy"},
    {Text::QuitTitle, "quit.title", "Quit?"},
    {Text::QuitYes, "quit.yes", "Yes"},
    {Text::QuitNo, "quit.no", "No"},
    {Text::TapToPour, "any.tapToPour", "Tap to pour"},
    {Text::PowderChocolate, "step1.chocolate", "Drag the chocolate flavoured \npowder to the bowl"},
    {Text::PowderPeach, "step1.peach", "Drag the peach flavoured \npowder to the bowl"},
    {Text::HotWaterDrag, "step2.drag", "Drag hot water to the bowl"},
    {Text::WhiskDrag, "step3.drag", "Drag the whisk to mix"},
    {Text::BowlAside, "step3.aside", "Tap on the bowl to put it aside"},
    {Text::PiecesChocolate, "step4.chocolate", "Drag chocolate pieces \ninto the bowl\n"},
    {Text::PiecesPeach, "step4.peach", "Drag peach pieces \ninto the bowl\n"},
    {Text::MilkDrag, "step5.drag", "Drag condensed milk into the bowl"},
    {Text::OvenDoorOpen, "step6.doorOpen", "Tap the oven door to open"},
    {Text::OvenDoorClose, "step6.doorClose", "Tap the oven door to close"},
    {Text::OvenBowlChocolate, "step6.chocolate", "Drag the chocolate milk mixture \nbowl into the oven"},
    {Text::OvenBowlPeach, "step6.peach", "Drag the peach milk mixture \nbowl into the oven"},
    {Text::OvenTurnOn, "step6.turnOn", "Turn the oven on"},
    {Text::OvenBowlOut, "step6.bowlOut", "Drag the bowl to the table"},
    {Text::MixtureChocolate, "step8.chocolate", "Drag the chocolate mixture to bowl"},
    {Text::MixturePeach, "step8.peach", "Drag the peach mixture to bowl"},
    {Text::ExtractChocolate, "step9.chocolate", "Drag the chocolate extract bottle"},
    {Text::ExtractPeach, "step9.peach", "Drag the peach extract bottle"},
    {Text::ExtractOpen, "step9.open", "Tap on the bottle to open it"},
    {Text::ExtractPourChocolate, "step9.pourChocolate", "Drag chocolate extract to the bowl"},
    {Text::ExtractPourPeach, "step9.pourPeach", "Drag peach extract to the bowl"},
    {Text::SaltTap, "step10.tap", "Tap on salt"},
    {Text::SaltDrag, "step10.drag", "Drag the salt into the bowl"},
    {Text::MixerTap, "mixer.tap", "Tap on the Electric mixture"},
    {Text::CreamMixerDrag, "step12.drag", "Drag the mixture to \nwhipped cream"},
    {Text::CreamMixerOn, "step12.turnOn", "Turn the mixture on"},
    {Text::CreamFold, "step13.drag", "Drag the whipped cream into \nthe prepared mixture bowl"},
    {Text::MixerDrag, "step14.drag", "Drag the mixture to \nprepared mixture"},
    {Text::MixerOn, "step14.turnOn", "Turn on the mixture"},
    {Text::ContainerOpen, "step15.open", "Tap on the container to open"},
    {Text::ContainerFill, "step15.drag", "Drag the cream mixture bowl \nto the container"},
    {Text::ContainerClose, "step16.close", "Tap on the container cap \nto close"},
    {Text::FridgeOpen, "step17.fridgeOpen", "Tap on the refrigerator door \nto open"},
    {Text::FridgeClose, "step17.fridgeClose", "Tap on the refrigerator door \nto close"},
    {Text::FreezerOpen, "step17.freezerOpen", "Tap on the Freezer door to open"},
    {Text::FreezerOpenAgain, "step17.freezerOpenAgain", "Tap on the Freezer door \nto open"},
    {Text::FreezerClose, "step17.freezerClose", "Tap on the freezer door to close"},
    {Text::FridgeStore, "step17.store", "Drag the container into \nthe refrigerator"},
    {Text::ContainerTakeOut, "step17.takeOut", "Tap on the container to \ntake out"},
    {Text::ContainerOpenAgain, "step17.containerOpen", "Tap on the container \nto open"},
    {Text::ScoopToContainer, "step18.scoop", "Drag the the scoop to \nthe container"},
    {Text::ScoopTap, "step18.tap", "Tap on the scoop"},
    {Text::ScoopToBowl, "step18.bowl", "Drag the scoop to the bowl"},
    {Text::GrownUpTitle, "grownUp.title", "Ask a grown-up"},
    {Text::GrownUpLine1, "grownUp.line1", "To open the web page, press and hold"},
    {Text::GrownUpLine2, "grownUp.line2", "the button for three seconds."},
    {Text::GrownUpHold, "grownUp.hold", "Hold"},
    {Text::ScreenshotSaved, "screenshot.saved", "Saved "},
    {Text::ScreenshotFailed, "screenshot.failed", "The screenshot was not saved"},
    {Text::SavePicture, "keepsake.save", "Save picture"},
    {Text::PictureFailed, "keepsake.failed", "The picture was not saved"},
}};

// Costs one index and no search: QuitTitle has the value 1 and gives the second row, "quit.title".
// The reference points into the constant table, so it may be kept for the whole run.
const TextEntry& textEntry(Text id) {
    // at() checks the index, so a number cast to Text that lies past the last row throws
    // std::out_of_range instead of reading beyond the table.
    return kTexts.at(static_cast<std::size_t>(id));
}

// Works in two steps: the id picks the row, then the engine's texts are searched with that row.
// The result can hold line breaks, so callers must allow for several lines; the English of
// PiecesPeach has one in the middle and one at the end.
const char* say(const engine::Engine& engine, Text id) {
    const TextEntry& row = textEntry(id);
    // Key and wording both go into the lookup, so a change to either column has to be checked
    // against the catalogues. The key keeps near-equal texts apart: "step17.freezerOpen" and
    // "step17.freezerOpenAgain" differ in English only by a line break.
    return engine.texts().find(row.key, row.english);
}

} // namespace game
