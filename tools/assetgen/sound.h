// Synthesised sound effects and the title tune, encoded to MP3 with libmp3lame.
#pragma once

#include "manifest.h"

#include <string>
#include <vector>

namespace assetgen {

/// Sample rate of every generated sound, in Hz.
constexpr int kSampleRate = 44100;

/// Synthesises the mono samples (-1..1) of a sound row by its kind; false for an unknown kind.
bool synthesise(const ManifestRow& row, std::vector<float>& samples);

/// Encodes mono samples to an MP3 file at `path` (96 kbit/s). Returns false and sets `error` on failure.
bool writeMp3(const std::string& path, const std::vector<float>& samples, std::string& error);

/// The sound kinds that synthesise() knows.
std::vector<std::string> soundKinds();

} // namespace assetgen
