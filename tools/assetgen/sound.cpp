/*
 * Turns a manifest row into mono float samples and writes such samples out as an MP3. synthesise()
 * finds the generator for the row's kind in table(); a generator starts from a silence() buffer,
 * adds tones or noise to it and shapes the result with the filter, fade and level helpers.
 * writeMp3() then converts the samples to 16 bits and encodes them in memory before it touches the
 * disk. Generators share no state: those that need noise start their own Noise from the same seed,
 * so equal rows give equal sounds.
 */
#include "sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace assetgen {

namespace {

constexpr double kTwoPi = 2 * M_PI;

// Deterministic noise source, -1..1.
struct Noise {
    unsigned state = 0x12345678u;
    float next() {
        // Relies on unsigned overflow wrapping round, so the state must stay unsigned.
        state = state * 1664525u + 1013904223u;
        // Skips the lowest 8 bits, which repeat soonest in this kind of generator. The 16 bits
        // kept run from 0 to 65535, giving -1 up to just under 1.
        return float((state >> 8) & 0xffff) / 32768.0f - 1.0f;
    }
};

std::vector<float> silence(double seconds) {
    return std::vector<float>(size_t(seconds * kSampleRate), 0.0f);
}

// Fades the first and last `fade` seconds.
void fadeEdges(std::vector<float>& s, double fade) {
    // Capped at half the buffer so the two ramps never overlap. An empty buffer gives n = 0 and
    // skips the loop, so the division by n is not reached.
    size_t n = std::min(s.size() / 2, size_t(fade * kSampleRate));
    for (size_t i = 0; i < n; ++i) {
        float k = float(i) / float(n);
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

// Scales up as well as down, so it comes after the steps that change the level, such as filters
// and fades.
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s)
        m = std::max(m, std::fabs(v));
    // An all-zero buffer stays as it is instead of being divided by zero.
    if (m > 0)
        for (float& v : s)
            v *= peak / m;
}

// One-pole low-pass filter with cut-off `hz`.
void lowPass(std::vector<float>& s, double hz) {
    // The share of the remaining distance to the input that y covers per sample: near 0 for a low
    // cut-off, near 1 for a high one.
    double a = 1 - std::exp(-kTwoPi * hz / kSampleRate);
    double y = 0;
    for (float& v : s) {
        y += a * (v - y);
        v = float(y);
    }
}

// Subtracts a low-passed copy from the signal. The copy is needed because lowPass() overwrites its
// buffer.
void highPass(std::vector<float>& s, double hz) {
    std::vector<float> low = s;
    lowPass(low, hz);
    for (size_t i = 0; i < s.size(); ++i)
        s[i] -= low[i];
}

// Adds a decaying tone (bell-like when partials are given) at time t0.
void addTone(std::vector<float>& s, double t0, double freq, double dur, double gain, double decay,
             const std::vector<std::pair<double, double>>& partials = {{1, 1}}) {
    // t0 must not be negative, as it is cast to an unsigned index. A tone that runs past the end
    // of the buffer is cut off there.
    size_t start = size_t(t0 * kSampleRate), n = size_t(dur * kSampleRate);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        // The second factor ramps up over the first 2.5 ms (1/400 s), so the tone does not start
        // with an abrupt edge.
        double env = std::exp(-t * decay) * std::min(1.0, t * 400);
        double v = 0;
        for (auto [mult, g] : partials)
            v += g * std::sin(kTwoPi * freq * mult * t);
        s[start + i] += float(gain * env * v);
    }
}

std::vector<float> click(const ManifestRow&) {
    auto s = silence(0.12);
    addTone(s, 0, 1800, 0.08, 0.8, 70, {{1, 1}, {2.5, 0.3}});
    Noise nz;
    // A noise burst fading linearly to nothing. The loop does not check s.size(), so the buffer
    // must hold at least 300 samples.
    for (size_t i = 0; i < 300; ++i)
        s[i] += nz.next() * 0.4f * float(1 - static_cast<double>(i) / 300.0);
    return s;
}

std::vector<float> powder(const ManifestRow& r) {
    auto s = silence(r.realArg("dur", 2.4));
    Noise nz;
    double grain = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A new loudness between 0.4 and 1 every 400 samples makes the hiss uneven.
        if (i % 400 == 0) grain = 0.4 + 0.6 * std::fabs(nz.next());
        s[i] = nz.next() * float(grain);
    }
    lowPass(s, 3000);
    highPass(s, 300);
    fadeEdges(s, 0.3);
    normalise(s, 0.6f);
    return s;
}

std::vector<float> pour(const ManifestRow& r) {
    auto s = silence(r.realArg("dur", 1.6));
    Noise nz;
    for (float& v : s)
        v = nz.next();
    lowPass(s, 1200);
    highPass(s, 200);
    // Sets the noise bed against the bubbles, which are added after the filters so that these do
    // not dull them.
    for (float& v : s)
        v *= 0.6f;
    // bubbles: short rising blips
    for (int b = 0; b < 26; ++b) {
        // With 1.6 s of sound, blips start between 0.05 and 1.45 s, so each 0.05 s blip fits
        // before the end.
        double t0 = 0.05 + std::fabs(nz.next()) * (static_cast<double>(s.size()) / double(kSampleRate) - 0.2);
        double f0 = 300 + std::fabs(nz.next()) * 500;
        size_t start = size_t(t0 * kSampleRate), n = size_t(0.05 * kSampleRate);
        double phase = 0;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            double t = double(i) / kSampleRate;
            // The phase is summed step by step because the pitch changes: it climbs to 2.5 times
            // f0 by 0.05 s, for example from 300 to 750 Hz.
            phase += kTwoPi * f0 * (1 + t * 30) / kSampleRate;
            s[start + i] += float(0.5 * std::exp(-t * 60) * std::sin(phase));
        }
    }
    fadeEdges(s, 0.2);
    normalise(s, 0.7f);
    return s;
}

std::vector<float> whisk(const ManifestRow& r) {
    auto s = silence(r.realArg("dur", 2.2));
    Noise nz;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        // The sine's absolute value peaks 4.5 times a second; cubing narrows the peaks into
        // separate strokes.
        double stroke = std::pow(std::fabs(std::sin(M_PI * 4.5 * t)), 3.0);
        s[i] = nz.next() * float(0.2 + 0.8 * stroke);
    }
    highPass(s, 1500);
    lowPass(s, 6000);
    fadeEdges(s, 0.15);
    normalise(s, 0.6f);
    return s;
}

std::vector<float> plop(const ManifestRow&) {
    auto s = silence(0.3);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        // The pitch drops from 500 Hz towards 120 Hz.
        double f = 120 + 380 * std::exp(-t * 25);
        phase += kTwoPi * f / kSampleRate;
        s[i] = float(std::exp(-t * 18) * std::sin(phase) * std::min(1.0, t * 300));
    }
    normalise(s, 0.8f);
    return s;
}

std::vector<float> tickTock(const ManifestRow& r) {
    double dur = r.realArg("dur", 6);
    auto s = silence(dur);
    Noise nz;
    // Two ticks a second, none starting in the last 0.1 s: 6 s gives 12, the last at 5.5 s.
    for (int i = 0; i * 0.5 < dur - 0.1; ++i) {
        double f = i % 2 ? 1700 : 2400;
        addTone(s, i * 0.5, f, 0.05, 0.7, 120, {{1, 1}, {1.5, 0.4}});
        size_t start = size_t(i * 0.5 * kSampleRate);
        for (size_t k = 0; k < 200 && start + k < s.size(); ++k)
            s[start + k] += nz.next() * 0.3f * float(1 - static_cast<double>(k) / 200.0);
    }
    normalise(s, 0.7f);
    return s;
}

std::vector<float> ding(const ManifestRow&) {
    auto s = silence(1.8);
    addTone(s, 0, 1320, 1.8, 0.6, 2.5, {{1, 1}, {2.76, 0.45}, {5.4, 0.2}, {8.93, 0.08}});
    // A second, softer strike; it ends at 1.75 s, inside the 1.8 s buffer.
    addTone(s, 0.25, 1320, 1.5, 0.35, 3, {{1, 1}, {2.76, 0.4}});
    normalise(s, 0.8f);
    return s;
}

std::vector<float> hum(const ManifestRow& r) {
    auto s = silence(r.realArg("dur", 6));
    Noise nz;
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kSampleRate;
        double f = 118 + 4 * std::sin(kTwoPi * 3 * t);
        // Phase counts whole cycles here, not radians as in pour() and plop(), so its fractional
        // part gives the sawtooth directly.
        phase += f / kSampleRate;
        double saw = 2 * (phase - std::floor(phase)) - 1;
        s[i] = float(0.5 * saw + 0.25 * std::sin(kTwoPi * 2 * phase) + 0.1 * nz.next());
    }
    lowPass(s, 1800);
    fadeEdges(s, 0.25);
    normalise(s, 0.6f);
    return s;
}

// The title tune: 8 bars at 120 beats per minute in C major, melody over bass and chords.
// Note tails that run past the end are wrapped to the start so that the loop is seamless.
std::vector<float> tune(const ManifestRow& r) {
    double dur = r.realArg("dur", 16);
    // The tune is always 32 beats, so `dur` sets the tempo: 16 s gives 0.5 s a beat.
    double beat = dur / 32.0;
    auto s = silence(dur + 2);
    // Note 69 is 440 Hz and 12 steps double it, so 72 gives about 523 Hz.
    auto hz = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
    // melody: (beat, midi note, length in beats)
    const int melody[][3] = {{0, 72, 1},  {1, 76, 1},  {2, 79, 1},  {3, 76, 1},  {4, 77, 1},  {5, 81, 1},
                             {6, 79, 2},  {8, 76, 1},  {9, 74, 1},  {10, 72, 1}, {11, 74, 1}, {12, 76, 3},
                             {16, 72, 1}, {17, 76, 1}, {18, 79, 1}, {19, 84, 1}, {20, 81, 1}, {21, 79, 1},
                             {22, 77, 2}, {24, 76, 1}, {25, 77, 1}, {26, 74, 1}, {27, 71, 1}, {28, 72, 3}};
    for (auto& m : melody)
        addTone(s, m[0] * beat, hz(m[1]), m[2] * beat + 0.4, 0.32, 3.2, {{1, 1}, {2, 0.35}, {3, 0.12}});
    // chords per bar: C, F, C, G, C, F, G, C (root, third, fifth)
    const int chords[8][3] = {{48, 52, 55}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                              {48, 52, 55}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55}};
    for (int bar = 0; bar < 8; ++bar) {
        for (int b = 0; b < 4; ++b) {
            double t0 = (bar * 4 + b) * beat;
            // The bass plays an octave below the chord's root, and a fifth above that on odd
            // beats: 36, 43, 36, 43 in the first bar.
            addTone(s, t0, hz(chords[bar][0] - 12 + (b % 2 ? 7 : 0)), beat * 0.9, 0.28, 4,
                    {{1, 1}, {2, 0.2}});
            if (b % 2 == 1)
                for (int k = 0; k < 3; ++k)
                    addTone(s, t0, hz(chords[bar][k] + 12), beat * 0.8, 0.08, 6);
        }
    }
    size_t n = size_t(dur * kSampleRate);
    // Must run before the resize, which drops the tail. Melody notes pass the end only when a beat
    // is shorter than 0.4 s (`dur` under 12.8); at 16 s the last one stops at 15.9 s.
    for (size_t i = n; i < s.size(); ++i)
        s[i - n] += s[i];
    s.resize(n);
    normalise(s, 0.75f);
    return s;
}

// Both synthesise() and soundKinds() read this map, so a new sound needs only an entry here.
const std::map<std::string, std::function<std::vector<float>(const ManifestRow&)>>& table() {
    static const std::map<std::string, std::function<std::vector<float>(const ManifestRow&)>> t = {
        {"click", click},       {"powder", powder}, {"pour", pour}, {"whisk", whisk}, {"plop", plop},
        {"ticktock", tickTock}, {"ding", ding},     {"hum", hum},   {"tune", tune}};
    return t;
}

} // namespace

// Returns false for an unknown kind and leaves `samples` untouched.
bool synthesise(const ManifestRow& row, std::vector<float>& samples) {
    auto it = table().find(row.kind);
    if (it == table().end()) return false;
    samples = it->second(row);
    return true;
}

std::vector<std::string> soundKinds() {
    std::vector<std::string> out;
    for (auto& [k, v] : table())
        out.push_back(k);
    return out;
}

bool writeMp3(const std::string& path, const std::vector<float>& samples, std::string& error) {
    lame_global_flags* gf = lame_init();
    if (!gf) {
        error = "lame_init failed";
        return false;
    }
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, 96);
    lame_set_quality(gf, 5);
    // The tag frame would have to be filled in at the start of the file after encoding, which this
    // one-pass write does not do.
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        error = "lame_init_params failed";
        return false;
    }
    std::vector<short> pcm(samples.size());
    // Without the clamp, samples beyond -1..1 would not fit in a short.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f);
    // LAME's worst case for the encode call is 1.25 bytes per sample plus 7200; the rest leaves
    // room for the flush.
    std::vector<unsigned char> out(size_t(1.25 * static_cast<double>(pcm.size())) + 7200 + 16384);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        error = "lame_encode_buffer failed (" + std::to_string(n) + ")";
        return false;
    }
    // Appends the frames the encoder still holds after the first n bytes; without it the sound's
    // end would be lost.
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    lame_close(gf);
    if (m < 0) {
        error = "lame_encode_flush failed";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path;
        return false;
    }
    const auto bytes = size_t(n) + size_t(m);
    bool ok = std::fwrite(out.data(), 1, bytes, f) == bytes;
    // fclose() comes first in the condition so that it runs even after a short write; it can also
    // report a failure to flush buffered data.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) error = "write failed for " + path;
    return ok;
}

} // namespace assetgen
