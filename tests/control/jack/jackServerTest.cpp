// The JACK server goes away under the console, as a crash would take it
// (killed by withJack.sh's script, which knows it by its process id), and
// comes back: the console says the server is gone where the input is
// shown, lists and opens without waiting for it, joins it again by itself
// once it is back and takes the input's notes again, each once and in
// order, without the input being chosen again.

#include "platform/midiPorts.h"
#include "jackSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

using jackSupport::JackDevice;
using jackSupport::numberedNote;
using jackSupport::numberOf;
using jackSupport::waitUntilFor;

// Runs withJack.sh's server script ("kill" or "start").
bool server(const char* what) {
    const QString script = qEnvironmentVariable("JACK_TEST_SERVER");
    return !script.isEmpty() && QProcess::execute(script, {QString::fromLatin1(what)}) == 0;
}

TEST(JackServerGone, theConsoleSaysSoAndJoinsTheServerAgainWhenItIsBack) {
    ASSERT_FALSE(qEnvironmentVariableIsEmpty("JACK_TEST_SERVER")) << "run through tests/control/withJack.sh";
    // The device is a client of the console's kind: it joins the server
    // again by itself too, as a MIDI bridge started with the server would.
    JackDevice keys("Comeback Keys", "keys", "unused");
    ASSERT_TRUE(keys.joined) << keys.why;
    SystemMidiPorts ports;
    int told = 0;
    ports.setInputReportChanged([&] { ++told; });
    std::vector<MidiMessage> got;
    ASSERT_TRUE(jackSupport::listedSoon(ports, QStringLiteral("Comeback Keys:keys"))) << ports.lastError().toStdString();
    ASSERT_TRUE(ports.openInput(QStringLiteral("Comeback Keys:keys"), [&](MidiFeed& feed) {
        MidiMessage m;
        while (feed.next(m)) got.push_back(m);
    })) << ports.lastError().toStdString();
    // A probe on channel 16, which the numbered notes below never use,
    // sent until one comes through.
    auto comesThrough = [&] {
        got.clear();
        return waitUntilFor(30000, [&] {
            keys.send({0x9F, 1, 1});
            return waitUntilFor(100, [&] { return !got.empty(); });
        });
    };
    ASSERT_TRUE(comesThrough());
    EXPECT_FALSE(ports.inputReport().serverGone);

    ASSERT_TRUE(server("kill"));
    EXPECT_TRUE(waitUntilFor(10000, [&] { return ports.inputReport().serverGone; }))
        << "the console did not find the server gone";
    EXPECT_TRUE(waitUntilFor(5000, [&] { return told > 0; })) << "the window thread was not told";
    const int toldGone = told;
    // Listing, as Settings does, finds none of the server's ports and does
    // not wait for it.
    EXPECT_FALSE(ports.inputNames().contains(QStringLiteral("Comeback Keys:keys")));

    ASSERT_TRUE(server("start"));
    EXPECT_TRUE(waitUntilFor(20000, [&] { return !ports.inputReport().serverGone; }))
        << "the console did not join the server again";
    EXPECT_TRUE(waitUntilFor(5000, [&] { return told > toldGone; })) << "the window thread was not told";
    ASSERT_TRUE(comesThrough()) << "no note came through after the server was back (the device "
                                << (keys.jack.isOpen() ? "joined" : "not joined") << ", "
                                << keys.jack.counts().sendsDropped << " of its sends refused)";
    waitUntilFor(300, [] { return false; });
    got.clear();
    constexpr int notes = 200;
    for (int i = 0; i < notes; ++i) ASSERT_TRUE(keys.jack.send(numberedNote(i)));
    EXPECT_TRUE(jackSupport::arrivedWhileComing([&] { return got.size(); }, notes))
        << got.size() << " of " << notes << " notes came";
    waitUntilFor(200, [] { return false; });
    std::vector<int> numbers;
    for (const MidiMessage& m : got)
        if (m.status != 0x9F) numbers.push_back(numberOf(m));
    ASSERT_EQ(numbers.size(), size_t(notes));
    for (int i = 0; i < notes; ++i) ASSERT_EQ(numbers[size_t(i)], i) << "out of order or repeated at " << i;
}

} // namespace

