/*
 * Holds the typed text of a time keypad and delivers the finished value. Buttons and keys both end
 * in cmdButton_Click, cmdBackSpace_Click or cmdClear_Click, which change the text through setText
 * and its upper limit. cmdEnter_Click then checks the text strictly, rounds it and hands it to the
 * target picked by textBoxName, so that name and theTxtIndex must be set before Enter.
 */
#include "shortcuts/timeKeypad.h"

#include "platform/prompts.h"
#include "shell/services/consoleService.h"
#include "shell/services/mastersService.h"
#include "shell/services/playbackService.h"
#include "shell/shell.h"

#include <cmath>

namespace {
constexpr double largestTime = 1000;
} // namespace

// Stops at the first character that doesn't fit, so "12.5.3" gives 12.5 and "-5" gives 0.
double TimeKeypad::numericPrefix(const QString& text) {
    QString prefix;
    bool point = false;
    for (QChar c : text.trimmed()) {
        if (c.isDigit()) prefix += c;
        else if (c == QLatin1Char('.') && !point) {
            point = true;
            prefix += c;
        } else break;
    }
    return prefix.toDouble(); // 0 for "" and "."
}

// Only a value above the limit is replaced; 1000 itself stays. Typing 1 after "100" makes 1001, so
// the text becomes "0".
void TimeKeypad::setText(const QString& typed) { text = numericPrefix(typed) > largestTime ? QStringLiteral("0") : typed; }

void TimeKeypad::cmdButton_Click(int32_t index) {
    if (index < 0 || index > 10) return;
    const QString typed = index <= 8 ? QString::number(index + 1) : index == 9 ? QStringLiteral("0") : QStringLiteral(".");
    setText((text + typed).trimmed());
}

void TimeKeypad::cmdBackSpace_Click() {
    if (!text.isEmpty()) setText(text.left(text.size() - 1));
}

bool TimeKeypad::keyDown(int32_t keyCode) {
    // Codes 97 to 105 map to index 0 to 8, so 97 types "1".
    if (keyCode >= 97 && keyCode <= 105) cmdButton_Click(keyCode - 97);
    else if (keyCode == 96) cmdButton_Click(9);
    else if (keyCode == 110) cmdButton_Click(10);
    else if (keyCode == 13) return cmdEnter_Click();
    else if (keyCode == 27) { // Escape: nothing is entered, the keypad closes
        cmdClear_Click();
        return true;
    }
    else if (keyCode == 8) cmdBackSpace_Click();
    else if (keyCode == 46) cmdClear_Click();
    return false;
}

bool TimeKeypad::cmdEnter_Click() {
    Prompts& prompts = shell().prompts();
    // Checked again because text is a public field and can be set without passing through setText.
    if (numericPrefix(text) > largestTime) {
        prompts.messageBox(QStringLiteral("Invalid value, please try again"));
        return false;
    }
    const bool writes = textBoxName == QLatin1String("txtfadeTime") || textBoxName == QLatin1String("crossFade") ||
                        textBoxName == QLatin1String("theGrid");
    if (writes) {
        bool ok = false;
        // Unlike numericPrefix, this needs the whole text to be a number, so an empty text or
        // "1.2.3" is refused.
        const double typed = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(typed)) {
            prompts.messageBox(QStringLiteral("Not a numerical Value, Please Try Again"));
            return false;
        }
        // For example, 2.346 becomes 234.6, rounds to 235 and gives 2.35.
        const double value = std::round(typed * 100.0) / 100.0;
        if (textBoxName == QLatin1String("txtfadeTime")) shell().console().timeBoxEntry(theTxtIndex, value);
        else if (textBoxName == QLatin1String("crossFade")) shell().mastersPageSubmasters().updateCrossFadeTime(theTxtIndex, float(value));
        // No active playback window (or no step row to take it): said, and the keypad stays.
        else if (!shell().playbackViews().enterGridValue(theTxtIndex, value)) {
            prompts.messageBox(QStringLiteral("Not a numerical Value, Please Try Again"));
            return false;
        }
    }
    // Reached after a successful write or with an unknown target name; the failing paths return
    // earlier and keep the text for correction.
    cmdClear_Click();
    return true;
}
