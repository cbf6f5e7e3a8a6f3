#pragma once
// A file writer that keeps the contents handed in, in order, until the test
// writes them to the disk, as the writer's thread would, later.

#include "platform/fileWriter.h"
#include "platform/paths.h"
#include "support/fakePlatform.h"

#include <cstddef>
#include <utility>
#include <vector>

class FakeFileWriter final : public FileWriter {
public:
    void write(const QString& path, const QByteArray& bytes) override { handed.emplace_back(path, bytes); }
    std::optional<QByteArray> unwritten(const QString& path) const override {
        for (size_t i = handed.size(); i > writtenCount; --i)
            if (handed[i - 1].first == path) return handed[i - 1].second;
        return std::nullopt;
    }
    // What is not on the disk yet of the folder's files is dropped.
    void discardIn(const QString& folder) override {
        std::vector<std::pair<QString, QByteArray>> kept(handed.begin(), handed.begin() + ptrdiff_t(writtenCount));
        for (size_t i = writtenCount; i < handed.size(); ++i)
            if (!paths::isInside(handed[i].first, folder)) kept.push_back(handed[i]);
        handed = std::move(kept);
    }
    // Writes what was handed in since the last call, in order.
    void writeAll() {
        for (; writtenCount < handed.size(); ++writtenCount)
            writeWholeFile(handed[writtenCount].first, handed[writtenCount].second);
    }

    std::vector<std::pair<QString, QByteArray>> handed; // every content handed in
    size_t writtenCount = 0;                            // how many of them are on the disk
};
