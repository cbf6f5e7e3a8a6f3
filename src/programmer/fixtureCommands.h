#pragma once
// One-shot commands of the palette window's bottom row on the selected
// fixtures: lamp on and off from the profiles' "lamp on" / "lamp off"
// ranges, init (lights on), release (every free channel to its rest level
// and back to nobody), release to init (release, then lights on with pan and
// tilt centred), and picking one fixture from the fixture menu.

#include <QString>
#include <cstdint>
#include <functional>

namespace fixtureCommands {

// The lamp channels of the selected fixtures into the range labelled
// `command` ("lamp on" or "lamp off", any case, nothing else).
void lampOnOff(const QString& command);
void LampOn_Click();
// Asks first: the lamps cannot be struck again for minutes.
void LampOff_Click();
void Init_Click();
// Every channel of the selected fixtures that nothing holds: pan and tilt
// to 128, the rest to 0, untouched; then the colour mixers follow
// (`colourMixers`: the palette's own), then the channels go back to no owner.
void releaseToInit(const std::function<void()>& colourMixers = {});
void btnReleaseToInit_Click(const std::function<void()>& colourMixers = {});
// The fixture menu's item `index`: fixture `index` alone is selected; item 0 selects none.
void clkFixture_Click(int32_t index);

} // namespace fixtureCommands
