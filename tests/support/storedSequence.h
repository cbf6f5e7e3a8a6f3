#pragma once
// A sequence file as a test reads it back: a file that cannot be read or
// decoded is a failed expectation and gives an empty sequence.

#include "playback/sequenceFile.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

inline sequenceFile::SequenceFileData storedSequence(const QString& path, int64_t maxUniverses = 1) {
    QByteArray bytes;
    sequenceFile::SequenceFileData data;
    EXPECT_TRUE(sequenceFile::readFile(path, bytes, maxUniverses) && sequenceFile::decode(bytes, data))
        << path.toStdString();
    return data;
}
