/*
 * Builds each sound effect and the background tune from arithmetic and returns the encoded file
 * bytes. makeSound matches a path to one synth function and one encoder; the synth fills a silent
 * mono float buffer with tones and noise, shapes it with filters, reverb or fades, scales it to a
 * chosen peak, and the encoder turns it into 16-bit samples. Nothing is shared between calls: a
 * synth that needs randomness seeds its own generator with a constant, so repeated calls give the
 * same samples. Random draws are taken in sequence, so adding or removing one changes the noise
 * and timing after it.
 */
#include "Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFs = kSampleRate;

// Deterministic generator for noise and humanised timing.
class Rng {
  public:
    // An xorshift state of zero would stay zero for good. The +1 keeps seed 0 out of that state,
    // and the multiplication spreads small seeds such as 1 to 6 over the whole word.
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ULL + 1) {}
    uint64_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 7;
        s_ ^= s_ << 17;
        return s_;
    }
    // Keeps the top 53 bits and divides by 2^53, so the result is at least 0 and below 1. Callers
    // rely on the open end: int(uniform() * 4) gives 0 to 3.
    double uniform() { return (next() >> 11) * (1.0 / 9007199254740992.0); }
    double bipolar() { return uniform() * 2 - 1; }

  private:
    uint64_t s_;
};

// Rounds to the nearest sample: at 44100 Hz, 0.07 s becomes 3087.
int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kFs));
}

// Equal temperament around note 69 = 440 Hz; 12 notes up doubles the frequency. Fractional notes
// are valid, and the pitch bend in addSoftBrass needs them.
double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Standard biquad (RBJ cookbook).
class Biquad {
  public:
    static Biquad lowpass(double f, double q) { return make(f, q, 0); }
    static Biquad highpass(double f, double q) { return make(f, q, 1); }
    static Biquad bandpass(double f, double q) { return make(f, q, 2); }
    // The output depends on the last two inputs and outputs, so one instance must be fed
    // consecutive samples of a single signal.
    double process(double x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    // Retunes keeping the state (for sweeps).
    void retune(double f, double q, int kind) {
        // Only the five coefficients are copied. Replacing the whole object would also zero the
        // history and put a click into a running sweep.
        Biquad b = make(f, q, kind);
        b0_ = b.b0_, b1_ = b.b1_, b2_ = b.b2_, a1_ = b.a1_, a2_ = b.a2_;
    }

  private:
    static Biquad make(double f, double q, int kind) {
        Biquad b;
        // The cap at 0.45 of the sample rate keeps the frequency below half of it, where the
        // formulas stop working. q is used as a divisor and must not be zero.
        double w = 2 * kPi * std::min(f, kFs * 0.45) / kFs;
        double alpha = std::sin(w) / (2 * q), c = std::cos(w);
        double a0 = 1 + alpha;
        if (kind == 0) {
            b.b0_ = (1 - c) / 2, b.b1_ = 1 - c, b.b2_ = (1 - c) / 2;
        } else if (kind == 1) {
            b.b0_ = (1 + c) / 2, b.b1_ = -(1 + c), b.b2_ = (1 + c) / 2;
        } else {
            // With these coefficients the band-pass has a gain of 1 at its centre, so a sweep
            // doesn't change level as it moves.
            b.b0_ = alpha, b.b1_ = 0, b.b2_ = -alpha;
        }
        b.a1_ = -2 * c, b.a2_ = 1 - alpha;
        // Dividing everything by a0 here is what lets process leave that term out.
        b.b0_ /= a0, b.b1_ /= a0, b.b2_ /= a0, b.a1_ /= a0, b.a2_ /= a0;
        return b;
    }
    // The defaults pass the input through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds `src` into `dst` at sample `at`, wrapping around when `wrap` (for loops).
void mixInto(Samples& dst, const Samples& src, int at, double gain, bool wrap = false) {
    // With a 10-sample `dst` and `at` 9, three source samples land on 9, 0 and 1 when wrapping,
    // and only on 9 otherwise. A wrapping call needs a non-empty `dst`, since its size is the
    // divisor.
    const int n = static_cast<int>(dst.size());
    for (size_t i = 0; i < src.size(); ++i) {
        int k = at + static_cast<int>(i);
        if (wrap)
            k %= n;
        else if (k >= n)
            break;
        // The remainder of a negative number is not positive in C++, so samples placed before the
        // start are dropped even when wrapping.
        if (k < 0) continue;
        dst[k] += static_cast<float>(src[i] * gain);
    }
}

// Runs the whole sound through `f`.
void filterAll(Samples& s, Biquad f) {
    // The filter is taken by value, so the caller's copy keeps its own state.
    for (float& v : s) v = static_cast<float>(f.process(v));
}

void normalise(Samples& s, double peak) {
    double m = 0;
    for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
    // A silent or empty buffer has no peak to scale by and is left as it is.
    if (m <= 0) return;
    for (float& v : s) v = static_cast<float>(v * peak / m);
}

// Short fades at both ends so a sound never starts or stops on a step.
void softEdges(Samples& s, double fadeIn, double fadeOut) {
    // The fades are cut to the buffer's length. The raised cosine starts at 0, so the first and
    // last samples become exactly silent, and it passes 0.5 halfway. A zero-length fade skips its
    // loop and so never divides by zero.
    const int a = std::min<int>(samplesFor(fadeIn), s.size());
    const int b = std::min<int>(samplesFor(fadeOut), s.size());
    for (int i = 0; i < a; ++i) s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / a));
    for (int i = 0; i < b; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / b));
}

// A damped sinusoid.
void addPartial(Samples& s, int at, double hz, double amp, double decay, double phase = 0) {
    // Stops after seven time constants, where the level is about 0.0009 of `amp`, or at the end of
    // the buffer if that comes first. `at` must not be negative.
    const int n = std::min<int>(s.size() - at, samplesFor(decay * 7));
    for (int i = 0; i < n; ++i) {
        double t = i / kFs;
        s[at + i] +=
            static_cast<float>(amp * std::exp(-t / decay) * std::sin(2 * kPi * hz * t + phase));
    }
}

// One die striking something hard: a few bright damped modes and a tick of noise.
void addDieHit(Samples& s, int at, Rng& rng, double amp, double pitch) {
    if (at < 0 || at >= static_cast<int>(s.size())) return;
    for (int k = 0; k < 3; ++k) {
        // The three modes sit near 1, 1.83 and 2.66 times `pitch`, each shifted by up to 10
        // percent, so no two hits sound identical.
        double hz = pitch * (1 + k * 0.83) * (0.9 + 0.2 * rng.uniform());
        addPartial(s, at, hz, amp * (0.6 - k * 0.15), 0.004 + 0.004 * rng.uniform(),
                   rng.uniform() * 2 * kPi);
    }
    // The noise tick lasts 3 ms and fades linearly; the high-pass leaves only its bright part.
    Biquad hp = Biquad::highpass(2500, 0.7);
    for (int i = 0; i < samplesFor(0.003) && at + i < static_cast<int>(s.size()); ++i)
        s[at + i] +=
            static_cast<float>(hp.process(rng.bipolar()) * amp * 0.5 * (1 - i / (kFs * 0.003)));
}

// Schroeder reverb; with `circular` the tail of the end flows into the start.
Samples reverb(const Samples& in, double wet, bool circular) {
    // Four parallel combs of different lengths, roughly 32 to 37 ms at 44100 Hz, build the echoes,
    // and two all-passes in series then thicken them. The lengths differ so that the repeats don't
    // fall together.
    const int combLen[4] = {1557, 1617, 1491, 1422};
    const double combFb[4] = {0.80, 0.79, 0.81, 0.78};
    const int apLen[2] = {225, 556};
    std::vector<std::vector<double>> comb(4), ap(2);
    for (int i = 0; i < 4; ++i) comb[i].assign(combLen[i], 0);
    for (int i = 0; i < 2; ++i) ap[i].assign(apLen[i], 0);
    int ci[4] = {0, 0, 0, 0}, ai[2] = {0, 0};
    double damp[4] = {0, 0, 0, 0};
    // The output is as long as the input, so without `circular` any tail past the end is lost.
    // Callers leave room at the end of their buffers for it.
    Samples out(in.size());
    // The first circular pass leaves the tail of the end in the delay lines; the second starts
    // from that state and overwrites the output. Clearing the lines between passes would break the
    // loop.
    const int passes = circular ? 2 : 1;
    for (int p = 0; p < passes; ++p) {
        for (size_t n = 0; n < in.size(); ++n) {
            // The input is quartered because the outputs of four combs are summed.
            double x = in[n] * 0.25, y = 0;
            for (int i = 0; i < 4; ++i) {
                double d = comb[i][ci[i]];
                // A one-pole low-pass in the feedback path makes high frequencies die away faster
                // than low ones.
                damp[i] = d * 0.6 + damp[i] * 0.4;
                comb[i][ci[i]] = x + damp[i] * combFb[i];
                ci[i] = (ci[i] + 1) % combLen[i];
                y += d;
            }
            for (int i = 0; i < 2; ++i) {
                double d = ap[i][ai[i]];
                double v = y + d * 0.5;
                ap[i][ai[i]] = v;
                y = d - v * 0.5;
                ai[i] = (ai[i] + 1) % apLen[i];
            }
            out[n] = static_cast<float>(in[n] * (1 - wet) + y * wet);
        }
    }
    return out;
}

}  // namespace

Samples synthClick() {
    Samples s(samplesFor(0.07), 0.f);
    Rng rng(1);
    addPartial(s, 0, 1850, 0.55, 0.006);
    addPartial(s, 0, 3300, 0.30, 0.003);
    addPartial(s, 0, 620, 0.35, 0.012);
    Biquad hp = Biquad::highpass(3000, 0.7);
    for (int i = 0; i < samplesFor(0.002); ++i)
        s[i] += static_cast<float>(hp.process(rng.bipolar()) * 0.4);
    // Fading before normalising means the final peak is measured on what is left after the fades.
    softEdges(s, 0.0005, 0.01);
    normalise(s, 0.7);
    return s;
}

Samples synthSwoosh() {
    const double len = 0.32;
    Samples s(samplesFor(len), 0.f);
    Rng rng(2);
    Biquad bp = Biquad::bandpass(600, 1.2);
    Biquad lp = Biquad::lowpass(6000, 0.7);
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kFs / len;
        // t runs from 0 towards 1. The centre frequency climbs from 500 Hz to 3100 Hz at t of
        // about 0.42, then falls back to 500.
        double f = 500 + 2600 * std::sin(kPi * std::pow(t, 0.8));
        // Retuning every 32 samples, under a millisecond, saves most of the trigonometry. It also
        // happens at sample 0, so the tuning given at construction is never heard.
        if (i % 32 == 0) bp.retune(f, 1.4, 2);
        // The loudness peaks at t of about 0.37, a little before the sweep reaches its top.
        double env = std::pow(std::sin(kPi * std::pow(t, 0.7)), 2.0);
        s[i] = static_cast<float>(lp.process(bp.process(rng.bipolar())) * env);
    }
    softEdges(s, 0.005, 0.02);
    normalise(s, 0.55);
    return s;
}

Samples synthShakeRoll() {
    const double len = 1.3;
    Samples s(samplesFor(len), 0.f);
    Rng rng(3);
    // Four shakes of the cup: a cluster of dice knocking the walls, with the
    // cup's muffled rumble under it.
    const double shakes[4] = {0.0, 0.17, 0.34, 0.52};
    Biquad rumbleLp = Biquad::lowpass(500, 0.8);
    Samples rumble(s.size(), 0.f);
    for (int k = 0; k < 4; ++k) {
        // The dice hitting the cup's bottom: a dull low knock at each turn.
        addPartial(s, samplesFor(shakes[k] + 0.02), 170 + 30 * rng.uniform(), 0.35, 0.025);
        addPartial(s, samplesFor(shakes[k] + 0.02), 420 + 60 * rng.uniform(), 0.15, 0.012);
        // Gives 7 to 10 hits for each shake.
        int hits = 7 + static_cast<int>(rng.uniform() * 4);
        for (int h = 0; h < hits; ++h) {
            // The exponent above 1 crowds the hits towards the start of the shake: half of them
            // fall within the first 0.045 s of the 0.11 s span.
            double t = shakes[k] + 0.11 * std::pow(rng.uniform(), 1.3);
            addDieHit(s, samplesFor(t), rng, 0.25 + 0.25 * rng.uniform(),
                      2200 + 1600 * rng.uniform());
        }
    }
    for (size_t i = 0; i < s.size(); ++i) {
        double t = i / kFs, env = 0;
        for (double sh : shakes) {
            double d = t - sh;
            // Each swell lasts 0.16 s and the shakes start at least 0.17 s apart, so swells never
            // add up.
            if (d >= 0 && d < 0.16) env += std::sin(kPi * d / 0.16);
        }
        rumble[i] = static_cast<float>(rumbleLp.process(rng.bipolar()) * env * 0.5);
    }
    // The throw: a thump as the dice leave the cup onto the table, then the dice
    // landing and tumbling, lower and woodier, thinning out and fading.
    addPartial(s, samplesFor(0.76), 110, 0.4, 0.05);
    addPartial(s, samplesFor(0.76), 260, 0.2, 0.02);
    for (int die = 0; die < 6; ++die) {
        double t = 0.78 + 0.05 * rng.uniform();
        double amp = 0.5 + 0.2 * rng.uniform();
        double gap = 0.05 + 0.03 * rng.uniform();
        // Each bounce is weaker and, on average, sooner than the last. A starting level of 0.5 to
        // 0.7 falls below 0.04 after eight or nine hits; the time limit ends the loop earlier if
        // the buffer is nearly full.
        while (t < len - 0.05 && amp > 0.04) {
            addDieHit(s, samplesFor(t), rng, amp, 1300 + 900 * rng.uniform());
            t += gap * (0.7 + 0.6 * rng.uniform());
            gap *= 0.85;
            amp *= 0.72;
        }
    }
    // The rumble joins before the reverb so that dice and cup share the same room.
    mixInto(s, rumble, 0, 1.0);
    s = reverb(s, 0.12, false);
    softEdges(s, 0.001, 0.08);
    normalise(s, 0.8);
    return s;
}

namespace {

// A soft muted-brass tone: odd-heavy harmonics, brightness following the envelope.
void addSoftBrass(Samples& s, double at, double dur, double note, double amp, double vibrato,
                  double bendTo = 0) {
    // The extra 0.15 s is three release time constants, by which point the release factor is down
    // to about 5 percent.
    const int start = samplesFor(at), n = samplesFor(dur + 0.15);
    // The phase is summed step by step because the frequency changes with bend and vibrato.
    // Computing it as frequency times t would distort the pitch as soon as either moved.
    double phase = 0;
    for (int i = 0; i < n && start + i < static_cast<int>(s.size()); ++i) {
        double t = i / kFs;
        double attack = std::min(1.0, t / 0.04);
        double release = t > dur ? std::exp(-(t - dur) / 0.05) : 1.0;
        double env = attack * release * (0.85 + 0.15 * std::exp(-t / 0.2));
        // A `bendTo` of 0 means no bend. Otherwise the pitch slides in a straight line and arrives
        // at t = `dur`; from 64 to 63.3 it is 0.35 of a note down halfway.
        double bend = bendTo != 0 ? (bendTo - note) * std::min(1.0, t / dur) : 0;
        // `vibrato` is a fraction of the frequency, so 0.012 swings it by 1.2 percent either way,
        // 5.2 times a second, growing over the first 0.3 s.
        double hz = midiHz(note + bend) *
                    (1 + vibrato * std::sin(2 * kPi * 5.2 * t) * std::min(1.0, t / 0.3));
        phase += 2 * kPi * hz / kFs;
        double v = 0;
        for (int h = 1; h <= 7; ++h) {
            // Even harmonics get 0.45 of the weight. The exponent ties brightness to loudness:
            // each step up the harmonics is multiplied by about 0.55 at full envelope but only
            // 0.30 near silence.
            double w = (h % 2 ? 1.0 : 0.45) / h * std::exp(-(h - 1) * (1.2 - 0.6 * env));
            v += w * std::sin(h * phase);
        }
        s[start + i] += static_cast<float>(v * env * amp);
    }
}

// A bell of inharmonic partials (coins, sparkle).
void addBell(Samples& s, double at, double hz, double amp, double decay, Rng& rng) {
    // The ratios are not whole numbers, which gives the metallic ring. Higher partials are also
    // quieter and shorter: the fifth has amp / 3.8 and decay / 2.8.
    const double ratios[5] = {1.0, 1.59, 2.34, 3.08, 4.21};
    for (int k = 0; k < 5; ++k)
        addPartial(s, samplesFor(at), hz * ratios[k] * (0.995 + 0.01 * rng.uniform()),
                   amp / (1 + k * 0.7), decay / (1 + k * 0.45), rng.uniform() * 2 * kPi);
}

}  // namespace

Samples synthLose() {
    const double len = 1.9;
    Samples s(samplesFor(len), 0.f);
    // Four falling notes, the last one sagging with a slow vibrato.
    addSoftBrass(s, 0.00, 0.26, 67, 0.5, 0.004);
    addSoftBrass(s, 0.32, 0.26, 66, 0.5, 0.004);
    addSoftBrass(s, 0.64, 0.26, 65, 0.5, 0.004);
    // Ends at 1.83 s including its release, just inside the 1.9 s buffer.
    addSoftBrass(s, 0.96, 0.72, 64, 0.55, 0.012, 63.3);
    filterAll(s, Biquad::lowpass(2400, 0.7));
    s = reverb(s, 0.18, false);
    softEdges(s, 0.003, 0.15);
    // Quieter than the other effects: a let-down, not an alarm.
    normalise(s, 0.45);
    return s;
}

Samples synthCoins() {
    const double len = 0.75;
    Samples s(samplesFor(len), 0.f);
    Rng rng(4);
    // Two coins dropping onto a pile, then a bright ring.
    const double times[4] = {0.0, 0.065, 0.12, 0.16};
    const double pitches[4] = {2350, 2780, 2500, 3150};
    for (int i = 0; i < 4; ++i) {
        addDieHit(s, samplesFor(times[i]), rng, 0.35, 4200);
        // Each coin rings more quietly but longer than the one before: level 0.32 down to 0.20,
        // decay 0.16 s up to 0.28 s.
        addBell(s, times[i], pitches[i], 0.32 - i * 0.04, 0.16 + 0.04 * i, rng);
    }
    addBell(s, 0.2, 3950, 0.22, 0.35, rng);
    addBell(s, 0.2, 5270, 0.12, 0.3, rng);
    filterAll(s, Biquad::highpass(400, 0.7));
    s = reverb(s, 0.1, false);
    softEdges(s, 0.0005, 0.12);
    normalise(s, 0.7);
    return s;
}

Samples synthError() {
    const double len = 0.42;
    Samples s(samplesFor(len), 0.f);
    // Two short low buzzes, slightly detuned for a rough edge, softened by a low-pass.
    for (int b = 0; b < 2; ++b) {
        const int start = samplesFor(b * 0.2);
        const int n = samplesFor(0.15);
        for (int i = 0; i < n; ++i) {
            double t = i / kFs;
            // Rises in 8 ms and falls to zero over the last 30 ms, so each buzz closes without a
            // step. The second one ends at 0.35 s, within the 0.42 s buffer, which matters because
            // the write below has no bounds check.
            double env = std::min(1.0, t / 0.008) * std::min(1.0, (0.15 - t) / 0.03);
            double v = 0;
            // The two tones differ by 3.5 Hz, so over 0.15 s they drift from in step to about half
            // a cycle apart.
            for (double hz : {138.0, 141.5}) {
                // Position within the cycle, 0 to 1. It drives a square wave at 0.5 mixed with a
                // sawtooth at 0.3.
                double ph = std::fmod(t * hz, 1.0);
                v += (ph < 0.5 ? 1.0 : -1.0) * 0.5 + (2 * ph - 1) * 0.3;
            }
            s[start + i] += static_cast<float>(v * env * 0.5);
        }
    }
    filterAll(s, Biquad::lowpass(1100, 0.8));
    softEdges(s, 0.001, 0.03);
    normalise(s, 0.42);
    return s;
}

Samples synthWins() {
    const double len = 2.8;
    Samples s(samplesFor(len), 0.f);
    Rng rng(5);
    struct N {
        double at, dur, note;
    };
    // Rising call, then a held major chord.
    const N melody[] = {{0.00, 0.12, 67}, {0.14, 0.12, 72}, {0.28, 0.12, 76},
                        {0.42, 0.28, 79}, {0.74, 0.12, 76}, {0.88, 1.2, 84}};
    // Only the final note is longer than a second, so only it gets vibrato.
    for (const N& n : melody) addSoftBrass(s, n.at, n.dur, n.note, 0.42, n.dur > 1 ? 0.006 : 0.0);
    // The chord starts with the last melody note and ends with it, leaving over half a second for
    // the reverb tail.
    for (double note : {60.0, 64.0, 67.0, 72.0}) addSoftBrass(s, 0.88, 1.2, note, 0.2, 0.004);
    // Sparkles over the chord.
    for (int i = 0; i < 6; ++i)
        addBell(s, 0.9 + i * 0.11, midiHz(84 + (i % 3) * 4 + 12), 0.06, 0.25, rng);
    filterAll(s, Biquad::lowpass(5000, 0.7));
    s = reverb(s, 0.2, false);
    softEdges(s, 0.002, 0.3);
    normalise(s, 0.75);
    return s;
}

namespace {

// Plucked string (Karplus-Strong) of length `dur`.
Samples pluck(double hz, double dur, double brightness, Rng& rng) {
    const int n = samplesFor(dur);
    // The delay line holds one cycle in whole samples: 440 Hz at 44100 Hz gives 100. The minimum
    // of 2 keeps a distinct neighbour to average with.
    const int period = std::max(2, static_cast<int>(std::lround(kFs / hz)));
    std::vector<double> line(period);
    double prev = 0;
    for (double& v : line) {
        double x = rng.bipolar();
        // A `brightness` of 1 leaves the noise as it is; smaller values darken the pluck.
        prev = prev + brightness * (x - prev);  // soften the excitation
        v = prev;
    }
    Samples out(n);
    int idx = 0;
    for (int i = 0; i < n; ++i) {
        double cur = line[idx];
        double next = line[(idx + 1) % period];
        // Averaging neighbours wears away high frequencies on every trip round the line. Using
        // 0.4985 instead of 0.5 also takes 0.3 percent off the rest, so low notes die out too.
        double v = 0.4985 * (cur + next);
        line[idx] = v;
        idx = (idx + 1) % period;
        double t = i / kFs;
        // A linear fade over the last 50 ms stops a string that is still ringing from being cut
        // off.
        double release = t > dur - 0.05 ? (dur - t) / 0.05 : 1.0;
        out[i] = static_cast<float>(cur * release);
    }
    return out;
}

// Loudness of a held note at `t` seconds: a linear rise over `attack`, an exponential decay of
// time constant `decay`, and once the note is let go after `dur`, a release of time constant
// `release`.
double heldNoteEnvelope(double t, double attack, double decay, double dur, double release) {
    // The three time constants are divisors and must be above zero. At t = `dur` the release
    // factor is 1, so letting go causes no jump.
    double env = std::min(1.0, t / attack) * std::exp(-t / decay);
    if (t > dur) env *= std::exp(-(t - dur) / release);
    return env;
}

// Soft electric-piano-like tone (two-operator FM with a falling index).
Samples keys(double hz, double dur) {
    // The 0.6 s tail is five release time constants, enough for the note to fall below 1 percent
    // before the buffer ends.
    const int n = samplesFor(dur + 0.6);
    Samples out(n);
    for (int i = 0; i < n; ++i) {
        double t = i / kFs;
        double env = heldNoteEnvelope(t, 0.006, 0.9, dur, 0.12);
        // The modulation index drops from 1.8 towards 0.2, so a note starts bright and mellows.
        double index = 1.6 * std::exp(-t / 0.25) + 0.2;
        double mod = std::sin(2 * kPi * hz * t) * index;
        // Modulator and carrier share one frequency, which keeps the added overtones harmonic. The
        // partial two octaves up fades within a fraction of a second and colours only the strike.
        double v = std::sin(2 * kPi * hz * t + mod) +
                   0.12 * std::sin(2 * kPi * hz * 4 * t) * std::exp(-t / 0.08);
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

Samples bassNote(double hz, double dur) {
    const int n = samplesFor(dur + 0.1);
    Samples out(n);
    for (int i = 0; i < n; ++i) {
        double t = i / kFs;
        double env = heldNoteEnvelope(t, 0.012, 1.2, dur, 0.04);
        double v = std::sin(2 * kPi * hz * t) + 0.25 * std::sin(4 * kPi * hz * t);
        out[i] = static_cast<float>(v * env);
    }
    return out;
}

}  // namespace

Samples synthBackgroundTune() {
    // 16 bars of 4/4 at 84 beats a minute: 31500 samples a beat, 45.7 s in all.
    const int beat = 31500;
    const int bars = 16;
    const int total = beat * 4 * bars;
    Samples mixBus(total, 0.f);
    Rng rng(6);
    struct Chord {
        int root;      // bass note
        int voice[3];  // close voicing
    };
    const Chord C{36, {60, 64, 67}}, Am{45, {57, 60, 64}}, F{41, {53, 57, 60}}, G{43, {55, 59, 62}},
        Dm{38, {50, 53, 57}}, Em{40, {52, 55, 59}};
    const Chord prog[bars] = {C, Am, F, G, C, Am, Dm, G, F, G, Em, Am, F, G, C, G};
    struct Note {
        int midi;
        double beats;
    };
    // One entry for each bar of `prog`, with lengths that add up to 4 beats. A note number of 0 is
    // a rest: it advances the position without sounding.
    const std::vector<std::vector<Note>> melody = {
        {{64, 1.5}, {67, 0.5}, {72, 1}, {67, 1}}, {{69, 2}, {67, 1}, {64, 1}},
        {{65, 1.5}, {69, 0.5}, {72, 1}, {69, 1}}, {{67, 3}, {0, 1}},
        {{64, 1}, {67, 1}, {72, 1.5}, {74, 0.5}}, {{76, 2}, {72, 1}, {69, 1}},
        {{74, 1.5}, {72, 0.5}, {69, 1}, {65, 1}}, {{67, 2}, {71, 1}, {74, 1}},
        {{72, 1.5}, {69, 0.5}, {65, 2}},          {{71, 1.5}, {67, 0.5}, {62, 2}},
        {{64, 1}, {67, 1}, {71, 1}, {67, 1}},     {{69, 3}, {0, 1}},
        {{69, 1}, {72, 1}, {77, 1.5}, {76, 0.5}}, {{74, 2}, {71, 1}, {67, 1}},
        {{72, 1.5}, {67, 0.5}, {64, 2}},          {{62, 2}, {67, 1}, {71, 1}},
    };
    // Indexes into `tones`. For the C chord these are 48, 60, 64, 67, 72, so the bar plays 48, 64,
    // 67, 72, 67, 64, 67, 60.
    const int arp[8] = {0, 2, 3, 4, 3, 2, 3, 1};
    for (int bar = 0; bar < bars; ++bar) {
        const Chord& ch = prog[bar];
        const int barStart = bar * beat * 4;
        // Finger-picked guitar in eighths, slightly humanised.
        const int tones[5] = {ch.root + 12, ch.voice[0], ch.voice[1], ch.voice[2],
                              ch.voice[0] + 12};
        for (int e = 0; e < 8; ++e) {
            int note = tones[arp[e]];
            // Delays each pluck by at most 299 samples, about 7 ms.
            int at = barStart + e * beat / 2 + static_cast<int>(rng.uniform() * 300);
            double vel = (e % 2 == 0 ? 0.2 : 0.15) * (0.9 + 0.2 * rng.uniform());
            // A string rings for 1.6 s while an eighth lasts about 0.36 s, so plucks overlap.
            // Wrapping carries those of the last bar into the first, as the loop needs.
            mixInto(mixBus, pluck(midiHz(note), 1.6, 0.5, rng), at, vel, true);
        }
        // Bass on beats one and three.
        mixInto(mixBus, bassNote(midiHz(ch.root), 1.8), barStart, 0.32, true);
        // Beat three repeats the root in even-indexed bars and plays the fifth, 7 notes up, in odd
        // ones.
        mixInto(mixBus, bassNote(midiHz(ch.root + (bar % 2 ? 7 : 0)), 1.8), barStart + 2 * beat,
                0.26, true);
        // Melody on soft keys; the first pass through the tune is quieter.
        double pos = 0;
        double level = bar < 4 ? 0.16 : 0.22;
        for (const Note& n : melody[bar]) {
            if (n.midi > 0) {
                int at = barStart + static_cast<int>(pos * beat);
                // Each note is held for 95 percent of its written length, so two beats last 1.36 s
                // before the release.
                mixInto(mixBus, keys(midiHz(n.midi), n.beats * beat / kFs * 0.95), at, level, true);
            }
            pos += n.beats;
        }
    }
    Samples out = reverb(mixBus, 0.22, true);
    // Done before the edge fades, which can only lower samples, so the peak stays at or below
    // 0.72.
    normalise(out, 0.72);
    // A 12 ms dip to silence at the loop point: whether or not a decoder trims the
    // encoder's padding, the seam never steps.
    softEdges(out, 0.012, 0.012);
    return out;
}

std::string encodeWav(const Samples& samples) {
    std::string out;
    // WAV fields are little-endian. Shifting out the low byte first gives that order on every
    // host.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size counts everything after itself: 4 bytes of "WAVE", 24 of format chunk, 8 of
    // data header, then the samples. For 3087 samples that is 36 + 6174 = 6210.
    u32(36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (float v : samples) {
        // Clamping comes first because a value beyond 1 would wrap to the opposite sign in 16
        // bits. Full scale maps to 32767 and -32767.
        int s = static_cast<int>(std::lround(std::clamp(v, -1.f, 1.f) * 32767.0));
        u16(static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return out;
}

std::string encodeMp3(const Samples& samples, int kbps) {
    // The encoder handle is owned here, so every return path after setup has to close it.
    lame_global_flags* gf = lame_init();
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 5);
    lame_set_bWriteVbrTag(gf, 1);
    // Without an ID3 tag in front, the placeholder frame sits at offset 0 of the output, where the
    // copy at the end expects it.
    lame_set_write_id3tag_automatic(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return {};
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.f, 1.f) * 32767.0));
    // LAME's worst case is 1.25 times the sample count plus 7200 bytes. Sizing for the whole sound
    // more than covers each chunk and the flush.
    std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
    std::string out;
    const size_t chunk = 1152 * 16;
    for (size_t off = 0; off < pcm.size(); off += chunk) {
        int n = static_cast<int>(std::min(chunk, pcm.size() - off));
        int bytes = lame_encode_buffer(gf, pcm.data() + off, nullptr, n, buf.data(),
                                       static_cast<int>(buf.size()));
        // Zero is a normal result, as the encoder holds samples back until it has enough for a
        // frame; only negative values are errors. A failure discards the partial stream.
        if (bytes < 0) {
            lame_close(gf);
            return {};
        }
        out.append(reinterpret_cast<char*>(buf.data()), bytes);
    }
    // Without the flush, the samples still held in the encoder would be missing from the end of
    // the sound.
    int bytes = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (bytes > 0) out.append(reinterpret_cast<char*>(buf.data()), bytes);
    // The first frame was written as a placeholder for the Info tag (frame count,
    // encoder delay and padding); fill it in now that the stream is complete.
    unsigned char tag[2880];
    size_t tagBytes = lame_get_lametag_frame(gf, tag, sizeof tag);
    // Overwrites in place, so the stream keeps its length. The size check skips the copy when
    // there is no tag or the output is too short to hold it.
    if (tagBytes > 0 && tagBytes <= out.size()) std::memcpy(&out[0], tag, tagBytes);
    lame_close(gf);
    return out;
}

// Paths must match exactly. An unknown path gives an empty string, and so does a failed MP3
// encode, so callers cannot tell the two apart.
std::string makeSound(const std::string& path) {
    if (path == "sounds/click.wav") return encodeWav(synthClick());
    if (path == "sounds/shakeroll.wav") return encodeWav(synthShakeRoll());
    if (path == "sounds/swoosh.wav") return encodeWav(synthSwoosh());
    if (path == "sounds/lose.wav") return encodeWav(synthLose());
    if (path == "sounds/coin_click.mp3") return encodeMp3(synthCoins(), 128);
    if (path == "sounds/error.mp3") return encodeMp3(synthError(), 128);
    if (path == "sounds/wins.mp3") return encodeMp3(synthWins(), 128);
    if (path == "sounds/bg.mp3") return encodeMp3(synthBackgroundTune(), 128);
    return {};
}

}  // namespace assetgen
