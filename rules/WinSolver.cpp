#include "rules/WinSolver.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "gfx/Threads.h"
#include "rules/DistinctRolls.h"
#include "rules/TurnSolver.h"

// ---------------------------------------------------------------------------------------------
// The rolls and what they allow, the last turn's chances, shared by a table and its turns.

namespace {

constexpr int kStride = 8;  // values by turn total (in steps) * kStride + dice (1 to 6)

// The rolls of n dice that offer the same choices, as one: their summed probability and the
// choices, each as the offset (steps * kStride + dice to roll next) it moves a value index by.
struct RollGroup {
    double probability;
    int first;  // into RollSet::offsets
    int count;
};
struct RollSet {
    std::vector<RollGroup> groups;
    std::vector<int> offsets;
    double farkle = 0;
};

}  // namespace

struct WinTable::Model {
    WinRules rules;
    int totals = 0;  // totals held per seat: floor to goal - step
    int goalSteps = 0, floorSteps = 0, minBankSteps = 1, penaltySteps = 0;
    int maxKeepSteps = 0;    // the most one set-aside scores
    double leastFarkle = 1;  // the lowest farkle chance over the dice counts
    // `full`: every distinct (points, dice) choice of a roll. `best`: of the choices that set
    // aside the same number of dice, only the one with the most points, which is all that
    // matters where a chance only grows with the points (the last turn's).
    RollSet full[7], best[7];
    // The last turn: the chance to reach `need` steps more when rolling `dice`, by
    // need * kStride + dice for need 1 to lastNeed; 0 past it.
    std::vector<double> lastTurn;
    int lastNeed = 0;

    explicit Model(const WinRules& r);
    double lastTurnRoll(int need, int dice) const {
        if (need <= 0) return 1 - full[dice].farkle;
        if (need > lastNeed) return 0;
        return lastTurn[static_cast<size_t>(need) * kStride + dice];
    }
    size_t index(int seat, int ia, int ib, int ca, int cb) const {
        return ((((static_cast<size_t>(seat) * totals + ia) * totals + ib) * 3 + ca) * 3) + cb;
    }
};

WinTable::Model::Model(const WinRules& r) : rules(r) {
    goalSteps = r.goal / step;
    floorSteps = r.floor / step;
    totals = goalSteps - floorSteps;
    minBankSteps = std::max(1, (std::max(r.minBank, 1) + step - 1) / step);
    penaltySteps = r.penalty / step;

    for (int n = 1; n <= 6; ++n) {
        const double all = std::pow(6.0, n);
        std::map<std::vector<int>, double> fullGroups, bestGroups;
        forEachDistinctRoll(n, [&](const int* counts, double ways) {
            std::vector<int> choices;  // steps * kStride + next, distinct
            int most[7] = {0, 0, 0, 0, 0, 0, 0};
            forEachScoringHold(counts, rules.scoring, [&](const int*, int dice, int points) {
                const int next = dice == n ? 6 : n - dice;
                choices.push_back(points / step * kStride + next);
                most[dice] = std::max(most[dice], points / step);
                maxKeepSteps = std::max(maxKeepSteps, points / step);
            });
            if (choices.empty()) {
                full[n].farkle += ways / all;
                best[n].farkle += ways / all;
                return;
            }
            std::sort(choices.begin(), choices.end());
            choices.erase(std::unique(choices.begin(), choices.end()), choices.end());
            std::vector<int> bestChoices;
            for (int dice = 1; dice <= n; ++dice)
                if (most[dice] > 0)
                    bestChoices.push_back(most[dice] * kStride + (dice == n ? 6 : n - dice));
            std::sort(bestChoices.begin(), bestChoices.end());
            fullGroups[choices] += ways / all;
            bestGroups[bestChoices] += ways / all;
        });
        auto fill = [](RollSet* set, const std::map<std::vector<int>, double>& groups) {
            for (const auto& g : groups) {
                set->groups.push_back({g.second, static_cast<int>(set->offsets.size()),
                                       static_cast<int>(g.first.size())});
                set->offsets.insert(set->offsets.end(), g.first.begin(), g.first.end());
            }
        };
        fill(&full[n], fullGroups);
        fill(&best[n], bestGroups);
        leastFarkle = std::min(leastFarkle, full[n].farkle);
    }

    // The last turn, needing `need` more: the chance only falls as the need grows, so the
    // choices with the most points per dice set aside are the ones to weigh. Computed until it
    // is below any chance a double tells from 0 next to 1.
    lastTurn.assign(kStride, 0.0);
    for (int need = 1;; ++need) {
        lastTurn.resize(static_cast<size_t>(need + 1) * kStride, 0.0);
        double most = 0;
        for (int n = 1; n <= 6; ++n) {
            double chance = 0;
            for (const RollGroup& g : best[n].groups) {
                double top = 0;
                for (int k = 0; k < g.count; ++k) {
                    const int offset = best[n].offsets[static_cast<size_t>(g.first + k)];
                    const int rest = need - offset / kStride;
                    const double v =
                        rest <= 0
                            ? 1.0
                            : lastTurn[static_cast<size_t>(rest) * kStride + offset % kStride];
                    top = std::max(top, v);
                }
                chance += g.probability * top;
            }
            lastTurn[static_cast<size_t>(need) * kStride + n] = chance;
            most = std::max(most, chance);
        }
        lastNeed = need;
        if (most < 1e-30) break;
    }
}

// ---------------------------------------------------------------------------------------------
// One turn of a turn-start position inside the table.

namespace {

// The turn of the seat `seat` with totals (in steps above the floor) ia and ib, chains ca and cb,
// against the chances `values`.
struct TurnFrame {
    const WinTable::Model* m;
    const double* values;
    int seat, ia, ib, ca, cb;

    // Chance to win after a farkle now.
    double farkle() const {
        int ia2 = ia, ca2 = std::min(ca + 1, 2);
        if (ca == 2 && m->penaltySteps > 0) {
            ia2 = std::max(0, ia - m->penaltySteps);
            ca2 = 0;
        }
        return 1 - values[m->index(1 - seat, ib, ia2, cb, ca2)];
    }
    // The other seat's need on its last turn when this one banks at `own` steps above the
    // floor (at or past the goal): more than this total, or as much when it is seat 0.
    int otherNeed(int own) const {
        const int need = own - ib + (seat == 1 ? 0 : 1);
        return std::max(need, m->minBankSteps);
    }
    // Chance to win when banking turn total t (t >= minBankSteps).
    double bank(int t) const {
        const int own = ia + t;
        if (own >= m->totals) return 1 - m->lastTurnRoll(otherNeed(own), 6);
        return 1 - values[m->index(1 - seat, ib, own, cb, 0)];
    }
    // From this turn total on every position banks: at or past the goal, bankable, and the
    // other seat's last-turn chance at most what the least farkle chance times the chance
    // lost by a farkle (a roll on is worth at most (1 - farkle) + farkle * afterFarkle).
    int top(double afterFarkle) const {
        int t = std::max(m->totals - ia, m->minBankSteps);
        const double bound = m->leastFarkle * (1 - afterFarkle);
        while (m->lastTurnRoll(otherNeed(ia + t), 6) > bound) ++t;
        return t;
    }
};

// Solves the turn of `f` into `w` (by t * kStride + dice, t to top + maxKeepSteps) and, when
// `roll` is given, the roll chances below the top into it. Returns the chance at the turn's
// start. Every distinct choice of a roll is weighed: a chance need not grow with the turn total
// (banking just short of the goal can beat reaching it when the other seat is close behind).
double solveTurn(const TurnFrame& f, std::vector<double>* w, std::vector<double>* roll,
                 int* topOut) {
    const WinTable::Model& m = *f.m;
    const double afterFarkle = f.farkle();
    const int top = f.top(afterFarkle);
    if (topOut) *topOut = top;
    w->resize(static_cast<size_t>(top + m.maxKeepSteps + 1) * kStride);
    if (roll) roll->assign(static_cast<size_t>(top) * kStride, 0.0);
    double* W = w->data();
    for (int t = top; t <= top + m.maxKeepSteps; ++t) {
        const double b = f.bank(t);
        for (int n = 1; n <= 6; ++n) W[t * kStride + n] = b;
    }
    for (int t = top - 1; t >= 0; --t) {
        const bool mayBank = t >= m.minBankSteps;
        const double b = mayBank ? f.bank(t) : 0;
        const double* base = W + t * kStride;
        for (int n = 1; n <= 6; ++n) {
            const RollSet& set = m.full[n];
            double chance = set.farkle * afterFarkle;
            const int* offsets = set.offsets.data();
            for (const RollGroup& g : set.groups) {
                double most = base[offsets[g.first]];
                for (int k = 1; k < g.count; ++k) most = std::max(most, base[offsets[g.first + k]]);
                chance += g.probability * most;
            }
            if (roll) (*roll)[static_cast<size_t>(t) * kStride + n] = chance;
            W[t * kStride + n] = mayBank ? std::max(b, chance) : chance;
        }
    }
    return W[6];
}

// Runs jobs on a fixed set of threads: run(count, job) calls job(i, worker) for i below count,
// spread over the workers, and returns when all are done.
class WorkerPool {
  public:
    explicit WorkerPool(int threads) {
        for (int k = 1; k < threads; ++k) threads_.emplace_back([this, k] { work(k); });
    }
    ~WorkerPool() {
        {
            std::lock_guard<std::mutex> guard(lock_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }
    int size() const { return static_cast<int>(threads_.size()) + 1; }
    void run(size_t count, const std::function<void(size_t, int)>& job) {
        {
            std::lock_guard<std::mutex> guard(lock_);
            job_ = &job;
            count_ = count;
            next_ = 0;
            busy_ = static_cast<int>(threads_.size());
            ++generation_;
        }
        wake_.notify_all();
        take(0);
        std::unique_lock<std::mutex> guard(lock_);
        done_.wait(guard, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

  private:
    void take(int worker) {
        for (size_t i = next_.fetch_add(1); i < count_; i = next_.fetch_add(1)) (*job_)(i, worker);
    }
    void work(int worker) {
        uint64_t seen = 0;
        while (true) {
            {
                std::unique_lock<std::mutex> guard(lock_);
                wake_.wait(guard, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
            }
            take(worker);
            {
                std::lock_guard<std::mutex> guard(lock_);
                if (--busy_ == 0) done_.notify_one();
            }
        }
    }
    std::vector<std::thread> threads_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    const std::function<void(size_t, int)>* job_ = nullptr;
    size_t count_ = 0;
    std::atomic<size_t> next_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------------

bool WinRules::operator==(const WinRules& o) const {
    return scoring == o.scoring && goal == o.goal && minBank == o.minBank && penalty == o.penalty &&
           floor == o.floor;
}

bool WinRules::operator<(const WinRules& o) const {
    if (!(scoring == o.scoring)) return scoring < o.scoring;
    if (goal != o.goal) return goal < o.goal;
    if (minBank != o.minBank) return minBank < o.minBank;
    if (penalty != o.penalty) return penalty < o.penalty;
    return floor < o.floor;
}

bool WinTable::supports(const WinRules& r, std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!TurnSolver::supports(r.scoring))
        return no("three pairs and the straight must score positive multiples of 50");
    if (r.goal < step || r.goal > 50000 || r.goal % step != 0)
        return no("the goal must be a multiple of 50 from 50 to 50000");
    if (r.floor > 0 || r.floor < -10000 || r.floor % step != 0)
        return no("the floor must be a multiple of 50 from -10000 to 0");
    if (r.penalty < 0 || r.penalty > 10000 || r.penalty % step != 0)
        return no("the penalty must be a multiple of 50 from 0 to 10000");
    if (r.minBank < 0 || r.minBank > r.goal) return no("the minimum bank must be 0 to the goal");
    return true;
}

WinTable::WinTable(const WinRules& rules) : rules_(rules) {}
WinTable::~WinTable() = default;

size_t WinTable::indexOf(int seat, int own, int other, int ownFarkles, int otherFarkles) const {
    const Model& m = *model_;
    return m.index(seat, own / step - m.floorSteps, other / step - m.floorSteps, ownFarkles,
                   otherFarkles);
}

std::unique_ptr<WinTable> WinTable::solve(const WinRules& rules, int threads,
                                          const Progress& progress, const std::atomic<bool>* stop,
                                          double tolerance, int maxSweeps) {
    assert(supports(rules));
    std::unique_ptr<WinTable> table(new WinTable(rules));
    auto model = std::make_shared<Model>(rules);
    table->model_ = model;
    const Model& m = *model;
    const int n = m.totals;
    table->values_.assign(static_cast<size_t>(2) * n * n * 9, 0.5);
    std::vector<double>& values = table->values_;

    // Positions in the order a sweep visits them, in groups: the sum of both totals from the
    // highest down (a bank raises it), and within a sum the farkle chains' sum from the highest
    // down (a farkle without the penalty raises it). Each position then reads chances of groups
    // already swept this time, but for the penalty's (a lower sum) and its own group's (read as
    // they stood, so the table does not depend on the order of the work).
    std::vector<uint32_t> order;
    std::vector<size_t> groupStart;
    for (int level = 2 * n - 2; level >= 0; --level) {
        for (int chains = 4; chains >= 0; --chains) {
            groupStart.push_back(order.size());
            for (int seat = 0; seat < 2; ++seat)
                for (int ia = std::max(0, level - n + 1); ia <= std::min(n - 1, level); ++ia)
                    for (int ca = 0; ca <= 2; ++ca) {
                        const int cb = chains - ca;
                        if (cb < 0 || cb > 2) continue;
                        order.push_back(
                            static_cast<uint32_t>(m.index(seat, ia, level - ia, ca, cb)));
                    }
        }
    }
    groupStart.push_back(order.size());

    // A build that cannot start threads solves on the calling thread alone.
    WorkerPool pool(gfx::kThreadsAvailable ? std::max(1, threads) : 1);
    std::vector<std::vector<double>> scratch(static_cast<size_t>(pool.size()));
    std::vector<double> staged;
    for (int sweep = 1; sweep <= maxSweeps; ++sweep) {
        double change = 0;
        for (size_t g = 0; g + 1 < groupStart.size(); ++g) {
            if (stop && stop->load()) return nullptr;
            const size_t first = groupStart[g], count = groupStart[g + 1] - first;
            if (count == 0) continue;
            staged.resize(count);
            pool.run(count, [&](size_t i, int worker) {
                size_t at = order[first + i];
                const int cb = static_cast<int>(at % 3);
                at /= 3;
                const int ca = static_cast<int>(at % 3);
                at /= 3;
                const int ib = static_cast<int>(at % static_cast<size_t>(n));
                at /= static_cast<size_t>(n);
                const int ia = static_cast<int>(at % static_cast<size_t>(n));
                const int seat = static_cast<int>(at / static_cast<size_t>(n));
                const TurnFrame frame{&m, values.data(), seat, ia, ib, ca, cb};
                std::vector<double>& w = scratch[static_cast<size_t>(worker)];
                staged[i] = solveTurn(frame, &w, nullptr, nullptr);
            });
            for (size_t i = 0; i < count; ++i) {
                double& v = values[order[first + i]];
                change = std::max(change, std::fabs(staged[i] - v));
                v = staged[i];
            }
        }
        table->sweeps_ = sweep;
        table->lastChange_ = change;
        if (progress) progress(sweep, change);
        if (change <= tolerance) break;
    }
    return table;
}

std::vector<double> WinTable::backup() const {
    const Model& m = *model_;
    std::vector<double> out(values_.size());
    std::vector<double> w;
    for (int seat = 0; seat < 2; ++seat)
        for (int ia = 0; ia < m.totals; ++ia)
            for (int ib = 0; ib < m.totals; ++ib)
                for (int ca = 0; ca <= 2; ++ca)
                    for (int cb = 0; cb <= 2; ++cb) {
                        const TurnFrame frame{&m, values_.data(), seat, ia, ib, ca, cb};
                        out[m.index(seat, ia, ib, ca, cb)] = solveTurn(frame, &w, nullptr, nullptr);
                    }
    return out;
}

double WinTable::chance(const WinPosition& p) const {
    const Model& m = *model_;
    if (p.other >= rules_.goal) {
        const int need = std::max((p.other - p.own) / step + (p.seat == 0 ? 0 : 1), m.minBankSteps);
        return m.lastTurnRoll(need, 6);
    }
    const int ia = std::max(p.own, rules_.floor) / step - m.floorSteps;
    const int ib = std::max(p.other, rules_.floor) / step - m.floorSteps;
    return values_[m.index(p.seat, ia, ib, std::clamp(p.ownFarkles, 0, 2),
                           std::clamp(p.otherFarkles, 0, 2))];
}

WinTurn WinTable::turn(const WinPosition& p) const {
    const Model& m = *model_;
    WinTurn turn;
    turn.table_ = this;
    turn.position_ = p;
    if (p.other >= rules_.goal) {
        turn.lastTurn_ = true;
        turn.need_ = std::max((p.other - p.own) / step + (p.seat == 0 ? 0 : 1), m.minBankSteps);
        return turn;
    }
    turn.position_.own = std::max(p.own, rules_.floor);
    turn.position_.other = std::max(p.other, rules_.floor);
    turn.position_.ownFarkles = std::clamp(p.ownFarkles, 0, 2);
    turn.position_.otherFarkles = std::clamp(p.otherFarkles, 0, 2);
    const TurnFrame frame{&m,
                          values_.data(),
                          p.seat,
                          turn.position_.own / step - m.floorSteps,
                          turn.position_.other / step - m.floorSteps,
                          turn.position_.ownFarkles,
                          turn.position_.otherFarkles};
    std::vector<double> w;
    turn.farkle_ = frame.farkle();
    solveTurn(frame, &w, &turn.roll_, &turn.top_);
    return turn;
}

// ---------------------------------------------------------------------------------------------

namespace {

TurnFrame frameOf(const WinTable::Model& m, const double* values, const WinPosition& p) {
    return {&m,
            values,
            p.seat,
            p.own / WinTable::step - m.floorSteps,
            p.other / WinTable::step - m.floorSteps,
            p.ownFarkles,
            p.otherFarkles};
}

}  // namespace

bool WinTurn::mayBank(int total) const {
    return total >= table_->model_->minBankSteps * WinTable::step;
}

double WinTurn::bankChance(int total) const {
    assert(mayBank(total) && total % WinTable::step == 0);
    const int t = total / WinTable::step;
    if (lastTurn_) return t >= need_ ? 1.0 : 0.0;
    return frameOf(*table_->model_, table_->values_.data(), position_).bank(t);
}

double WinTurn::rollChance(int total, int dice) const {
    assert(total >= 0 && total % WinTable::step == 0 && dice >= 1 && dice <= 6);
    const WinTable::Model& m = *table_->model_;
    const int t = total / WinTable::step;
    if (lastTurn_) return m.lastTurnRoll(need_ - t, dice);
    if (t < top_) return roll_[static_cast<size_t>(t) * kStride + dice];
    // Past the top every position a roll leads to banks.
    const TurnFrame frame = frameOf(m, table_->values_.data(), position_);
    const RollSet& set = m.full[dice];
    double chance = set.farkle * farkle_;
    for (const RollGroup& g : set.groups) {
        double most = 0;
        for (int k = 0; k < g.count; ++k)
            most = std::max(
                most, frame.bank(t + set.offsets[static_cast<size_t>(g.first + k)] / kStride));
        chance += g.probability * most;
    }
    return chance;
}

double WinTurn::chance(int total, int dice) const {
    const double roll = rollChance(total, dice);
    return mayBank(total) ? std::max(roll, bankChance(total)) : roll;
}

std::vector<WinOption> WinTurn::options(const std::vector<int>& faces, int total) const {
    assert(faces.size() >= 1 && faces.size() <= 6);
    int counts[7] = {0, 0, 0, 0, 0, 0, 0};
    for (int face : faces) {
        assert(face >= 1 && face <= 6);
        ++counts[face];
    }
    const int rolled = static_cast<int>(faces.size());
    std::vector<WinOption> list;
    forEachScoringHold(counts, table_->rules().scoring, [&](const int* hold, int dice, int points) {
        WinOption option;
        for (int f = 1; f <= 6; ++f) option.hold.insert(option.hold.end(), hold[f], f);
        option.points = points;
        option.diceToRoll = dice == rolled ? 6 : rolled - dice;
        const int after = total + points;
        option.mayBank = mayBank(after);
        option.bank = option.mayBank ? bankChance(after) : 0;
        option.roll = rollChance(after, option.diceToRoll);
        list.push_back(std::move(option));
    });
    std::sort(list.begin(), list.end(), [](const WinOption& a, const WinOption& b) {
        if (a.hold.size() != b.hold.size()) return a.hold.size() < b.hold.size();
        return a.hold < b.hold;
    });
    return list;
}

const WinOption* WinTurn::best(const std::vector<WinOption>& options) {
    const WinOption* best = nullptr;
    for (const WinOption& o : options)
        if (!best || o.chance() > best->chance()) best = &o;
    return best;
}

std::string percentText(double chance) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%.0f", 100 * chance);
    const std::string shown = percent;
    // Only a certain outcome reads 0% or 100%.
    if (chance > 0 && shown == "0") return "<1%";
    if (chance < 1 && shown == "100") return ">99%";
    return shown + "%";
}

std::string WinOption::holdText() const {
    std::string text;
    for (int face : hold) text += (text.empty() ? "" : " ") + std::to_string(face);
    return text;
}

std::string WinOption::advice(const std::string& lead) const {
    const std::string start = lead + holdText() + " and ";
    if (banks()) return start + "bank: " + percentText(bank) + " to win";
    const std::string dice = diceToRoll == 1 ? "1 die" : std::to_string(diceToRoll) + " dice";
    return start + "roll " + dice + ": " + percentText(roll) + " to win";
}

// ---------------------------------------------------------------------------------------------
// The stored form.

namespace {

constexpr char kMagic[8] = {'F', 'K', 'W', 'I', 'N', 'T', 'B', '2'};

uint64_t checksum(const char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

void putInt(std::string* out, int64_t v) {
    for (int i = 0; i < 8; ++i)
        out->push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xff));
}

bool getInt(const std::string& in, size_t* at, int64_t* v) {
    if (*at + 8 > in.size()) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(static_cast<unsigned char>(in[*at + i])) << (8 * i);
    *at += 8;
    *v = static_cast<int64_t>(u);
    return true;
}

// Bits appended to a string, least significant first.
class BitWriter {
  public:
    explicit BitWriter(std::string* out) : out_(out) {}
    void put(uint32_t value, int bits) {
        for (int b = 0; b < bits; ++b) putBit((value >> b) & 1);
    }
    void putBit(unsigned bit) {
        acc_ |= bit << used_;
        if (++used_ == 8) flush();
    }
    void flush() {
        if (used_ == 0) return;
        out_->push_back(static_cast<char>(acc_));
        acc_ = 0;
        used_ = 0;
    }

  private:
    std::string* out_;
    unsigned acc_ = 0;
    int used_ = 0;
};

class BitReader {
  public:
    BitReader(const std::string& in, size_t at, size_t end) : in_(in), at_(at), end_(end) {}
    bool getBit(unsigned* bit) {
        if (used_ == 0) {
            if (at_ >= end_) return false;
            acc_ = static_cast<unsigned char>(in_[at_++]);
            used_ = 8;
        }
        *bit = acc_ & 1;
        acc_ >>= 1;
        --used_;
        return true;
    }
    bool get(int bits, uint32_t* value) {
        *value = 0;
        for (int b = 0; b < bits; ++b) {
            unsigned bit = 0;
            if (!getBit(&bit)) return false;
            *value |= static_cast<uint32_t>(bit) << b;
        }
        return true;
    }
    // Every byte read and the bits left over in the last all 0.
    bool atEnd() const { return at_ == end_ && acc_ == 0; }

  private:
    const std::string& in_;
    size_t at_, end_;
    unsigned acc_ = 0;
    int used_ = 0;
};

// The residuals of the chances from their prediction, zigzagged, in an adaptive Rice code: the
// low `k` bits as they are, the rest in unary, k following the mean of the recent residuals;
// past kEscape ones the residual follows in full.
class ResidualCode {
  public:
    static constexpr uint32_t kEscape = 20;
    static constexpr int kFullBits = 17;  // a zigzagged difference of two 16-bit numbers
    int k() const {
        int k = 0;
        while ((count_ << k) < sum_ && k < kFullBits) ++k;
        return k;
    }
    void seen(uint32_t z) {
        sum_ += z;
        if (++count_ == 64) {
            sum_ >>= 1;
            count_ >>= 1;
        }
    }
    void put(BitWriter* w, uint32_t z) {
        const int bits = k();
        const uint32_t high = z >> bits;
        if (high < kEscape) {
            for (uint32_t i = 0; i < high; ++i) w->putBit(1);
            w->putBit(0);
            w->put(z, bits);
        } else {
            for (uint32_t i = 0; i < kEscape; ++i) w->putBit(1);
            w->put(z, kFullBits);
        }
        seen(z);
    }
    bool get(BitReader* r, uint32_t* z) {
        const int bits = k();
        uint32_t high = 0;
        unsigned bit = 1;
        while (high < kEscape) {
            if (!r->getBit(&bit)) return false;
            if (!bit) break;
            ++high;
        }
        if (high == kEscape) {
            if (!r->get(kFullBits, z)) return false;
        } else {
            uint32_t low = 0;
            if (!r->get(bits, &low)) return false;
            *z = high << bits | low;
        }
        seen(*z);
        return true;
    }

  private:
    uint64_t sum_ = 16;
    uint64_t count_ = 1;
};

std::vector<int64_t> headerOf(const WinRules& r, int totals) {
    return {r.scoring.threePairs,
            r.scoring.straight,
            r.scoring.doubling ? 1 : 0,
            r.goal,
            r.minBank,
            r.penalty,
            r.floor,
            totals};
}

// Coding order: the other seat's total innermost. Each chance is predicted from the ones
// before it in its own total's row and the row of the total below (left + up - up-left).
template <typename Visit>
void forEachCoded(const WinTable::Model& m, Visit visit) {
    for (int seat = 0; seat < 2; ++seat)
        for (int ia = 0; ia < m.totals; ++ia)
            for (int ca = 0; ca <= 2; ++ca)
                for (int cb = 0; cb <= 2; ++cb)
                    for (int ib = 0; ib < m.totals; ++ib) {
                        const size_t at = m.index(seat, ia, ib, ca, cb);
                        const size_t none = static_cast<size_t>(-1);
                        visit(at, ib > 0 ? m.index(seat, ia, ib - 1, ca, cb) : none,
                              ia > 0 ? m.index(seat, ia - 1, ib, ca, cb) : none,
                              ib > 0 && ia > 0 ? m.index(seat, ia - 1, ib - 1, ca, cb) : none);
                    }
}

// The prediction of a chance from its decoded neighbours (see forEachCoded).
int predicted(const std::vector<int>& q, size_t left, size_t up, size_t upLeft) {
    const size_t none = static_cast<size_t>(-1);
    if (left != none && up != none) return std::clamp(q[left] + q[up] - q[upLeft], 0, 65535);
    if (left != none) return q[left];
    if (up != none) return q[up];
    return 0;
}

}  // namespace

std::string WinTable::encode() const {
    std::string out(kMagic, sizeof kMagic);
    for (int64_t v : headerOf(rules_, model_->totals)) putInt(&out, v);
    putInt(&out, sweeps_);
    int64_t change = 0;
    std::memcpy(&change, &lastChange_, sizeof change);
    putInt(&out, change);
    std::vector<int> q(values_.size());
    for (size_t i = 0; i < q.size(); ++i)
        q[i] = static_cast<int>(std::lround(std::clamp(values_[i], 0.0, 1.0) * 65535));
    BitWriter bits(&out);
    ResidualCode code;
    forEachCoded(*model_, [&](size_t i, size_t left, size_t up, size_t upLeft) {
        const int d = q[i] - predicted(q, left, up, upLeft);
        code.put(&bits, static_cast<uint32_t>(d < 0 ? -2 * d - 1 : 2 * d));
    });
    bits.flush();
    putInt(&out, static_cast<int64_t>(checksum(out.data(), out.size())));
    return out;
}

std::unique_ptr<WinTable> WinTable::decode(const std::string& bytes, const WinRules& rules,
                                           std::string* why) {
    auto no = [why](const char* reason) {
        if (why) *why = reason;
        return nullptr;
    };
    if (!supports(rules, why)) return nullptr;
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return no("not a table of chances");
    const size_t end = bytes.size() - 8;
    size_t at = end;
    int64_t sum = 0;
    getInt(bytes, &at, &sum);
    if (static_cast<uint64_t>(sum) != checksum(bytes.data(), end))
        return no("the checksum does not match");
    std::unique_ptr<WinTable> table(new WinTable(rules));
    table->model_ = std::make_shared<Model>(rules);
    const Model& m = *table->model_;
    at = sizeof kMagic;
    for (int64_t expected : headerOf(rules, m.totals)) {
        int64_t v = 0;
        if (!getInt(bytes, &at, &v)) return no("the header is cut short");
        if (v != expected) return no("the table is of other rules");
    }
    int64_t sweeps = 0, change = 0;
    if (!getInt(bytes, &at, &sweeps) || !getInt(bytes, &at, &change))
        return no("the header is cut short");
    table->sweeps_ = static_cast<int>(sweeps);
    std::memcpy(&table->lastChange_, &change, sizeof change);
    table->values_.assign(static_cast<size_t>(2) * m.totals * m.totals * 9, 0.0);
    bool ok = true;
    std::vector<int> q(table->values_.size(), 0);
    BitReader bits(bytes, at, end);
    ResidualCode code;
    forEachCoded(m, [&](size_t i, size_t left, size_t up, size_t upLeft) {
        uint32_t z = 0;
        if (!ok || !code.get(&bits, &z)) {
            ok = false;
            return;
        }
        const int d = (z & 1) ? -static_cast<int>((z + 1) / 2) : static_cast<int>(z / 2);
        q[i] = predicted(q, left, up, upLeft) + d;
        if (q[i] < 0 || q[i] > 65535) ok = false;
        table->values_[i] = q[i] / 65535.0;
    });
    if (!ok || !bits.atEnd()) return no("the chances are damaged");
    return table;
}

bool WinTable::save(const std::string& path, std::string* why) const {
    const std::string bytes = encode();
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        if (why) *why = "cannot write " + temporary;
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        if (why) *why = "cannot write " + path;
        return false;
    }
    return true;
}

std::unique_ptr<WinTable> WinTable::load(const std::string& path, const WinRules& rules,
                                         std::string* why) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        if (why) *why = "no table at " + path;
        return nullptr;
    }
    std::string bytes;
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return decode(bytes, rules, why);
}

std::string WinTable::fileName(const WinRules& r) {
    return "win-" + std::to_string(r.goal) + "-" + std::to_string(r.minBank) + "-" +
           std::to_string(r.penalty) + "-" + std::to_string(-r.floor) + "-" +
           std::to_string(r.scoring.threePairs) + "-" + std::to_string(r.scoring.straight) + "-" +
           (r.scoring.doubling ? "d" : "a") + ".table";
}

std::unique_ptr<WinTable> WinTable::cached(const std::string& dir, const WinRules& rules,
                                           int threads, const Progress& progress,
                                           const std::atomic<bool>* stop, std::string* note) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') path += '/';
    const std::string file = path + fileName(rules);
    std::string why;
    if (std::unique_ptr<WinTable> table = load(file, rules, &why)) {
        if (note) *note = "read " + file;
        return table;
    }
    std::unique_ptr<WinTable> table = solve(rules, threads, progress, stop);
    if (!table) return nullptr;
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0755);
    std::string saved;
    const bool stored = table->save(file, &saved);
    if (note) *note = stored ? "computed (" + why + ")" : "computed, not stored: " + saved;
    return table;
}
