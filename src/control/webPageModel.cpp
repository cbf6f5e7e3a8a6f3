/*
 * Turns the web remote's pages and buttons into one JavaScript object literal; its keys are
 * unquoted, so it is not strict JSON. Texts are kept at three levels: for each button, for each
 * page, and as the finished bytes. A change to a button or page drops its own text where needed
 * and raises a version counter handed down from the model, by which pageDataBytes() knows its
 * bytes are out of date.
 */
#include "control/webPageModel.h"

namespace webPageModel {
// Adds the outer quotes too: 5" Par becomes "5\" Par".
QString escapeJsString(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + out + QLatin1Char('"');
}
} // namespace webPageModel

using webPageModel::escapeJsString;

namespace {
const QString crlf = QStringLiteral("\r\n");
QString truth(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

// Like the other setters, it counts as a change even when the value is the same.
void clsButtonInfo::Caption(const QString& sValue) {
    caption = sValue;
    changed();
}
void clsButtonInfo::IsOn(bool bValue) {
    on = bValue;
    changed();
}
void clsButtonInfo::IsLocked(bool bValue) {
    locked = bValue;
    changed();
}
void clsButtonInfo::ButtonType(int32_t nValue) {
    type = nValue;
    changed();
}

// The ids become part of the kept text but are not compared later, so a button must be asked for
// with the same ids each time.
const QString& clsButtonInfo::EncodeJSON(const QString& sPageID, const QString& sButtonID) {
    if (cached.isEmpty())
        cached = QStringLiteral("{sPageID: ") + escapeJsString(sPageID) + QStringLiteral(", sButtonID: ") +
                 escapeJsString(sButtonID) + QStringLiteral(", sCaption: ") + escapeJsString(caption) +
                 QStringLiteral(", bIsOn: ") + truth(on) + QStringLiteral(", bIsLocked: ") + truth(locked) +
                 QStringLiteral(", nButtonType: ") + QString::number(type) + QLatin1Char('}');
    return cached;
}

void clsButtonInfo::changed() {
    cached.clear();
    // A button that was not made by AddButton may have no counter.
    if (version) ++*version;
}

void clsPageInfo::changed() {
    cached.clear();
    if (version) ++*version;
}

void clsPageInfo::Name(const QString& sValue) {
    name = sValue;
    changed();
}

// The page's kept text holds just its id and name, so changes to its buttons leave it valid and
// raise the counter alone.
void clsPageInfo::ClearButtons() {
    buttons.clear();
    if (version) ++*version;
}

void clsPageInfo::RemoveButton(const QString& sButtonID) {
    buttons.remove(sButtonID);
    if (version) ++*version;
}

clsButtonInfo& clsPageInfo::AddButton(const QString& sButtonID) {
    clsButtonInfo& button = buttons.add(sButtonID);
    // Without the shared counter, a later caption or state change would go unnoticed by
    // pageDataBytes().
    button.version = version;
    if (version) ++*version;
    return button;
}

void WebPageModel::ClearPages() {
    pages.clear();
    changed();
}

void WebPageModel::RemovePage(const QString& sPageID) {
    pages.remove(sPageID);
    changed();
}

clsPageInfo& WebPageModel::AddPage(const QString& sPageID) {
    clsPageInfo& page = pages.add(sPageID);
    page.version = version;
    changed();
    return page;
}

// PageTitle is compared as well, because setting it raises no counter. The returned reference
// shows new content after the next rebuild.
const QByteArray& WebPageModel::pageDataBytes() {
    if (sentBytes.isEmpty() || sentVersion != *version || sentTitle != PageTitle) {
        sentBytes = getPageDataJson().toUtf8();
        sentVersion = *version;
        sentTitle = PageTitle;
    }
    return sentBytes;
}

const QString& clsPageInfo::EncodeJSON(const QString& sPageID) {
    if (cached.isEmpty())
        cached = QStringLiteral("{sID: ") + escapeJsString(sPageID) + QStringLiteral(", sName: ") +
                 escapeJsString(name) + QLatin1Char('}');
    return cached;
}

// Gives an empty text for a page without buttons, which getPageDataJson() relies on.
QString clsPageInfo::GetJSButtonArray(const QString& sPageID) {
    QString out;
    for (const QString& id : buttons.ids()) {
        if (!out.isEmpty()) out += QLatin1Char(',') + crlf;
        out += buttons.find(id)->EncodeJSON(sPageID, id);
    }
    return out;
}

// Buttons of all pages go into one flat list, each naming its page in sPageID.
QString WebPageModel::getPageDataJson() {
    QString pageList, buttonList;
    for (const QString& id : pages.ids()) {
        clsPageInfo& page = *pages.find(id);
        if (!pageList.isEmpty()) pageList += QLatin1Char(',') + crlf;
        pageList += page.EncodeJSON(id);
        const QString buttons = page.GetJSButtonArray(id);
        // Skipped so that no stray comma appears: pages with 2, 0 and 1 buttons give three entries
        // in aPages and three in aButtons.
        if (buttons.isEmpty()) continue;
        if (!buttonList.isEmpty()) buttonList += QLatin1Char(',') + crlf;
        buttonList += buttons;
    }
    return QStringLiteral("{  bSuccess: true, aPages: [") + crlf + pageList + crlf + QStringLiteral("], aButtons: [") +
           crlf + buttonList + crlf + QStringLiteral("], sPageTitle: ") + escapeJsString(PageTitle) +
           QStringLiteral(" }");
}
