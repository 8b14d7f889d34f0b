// The ordered pipeline on its own: writes in submission order whatever the workers' pace, holds
// the reader back at its bounds, stops cleanly when a worker or a write fails, and ends cleanly
// when the reader stops early. Also run under ThreadSanitizer (scripts/test).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ordered_pipeline.h"

using namespace pyrelle::calc;

namespace {

struct Item {
    int number = -1;
    std::size_t weight = 0;
    long result = 0;
    int timesWorked = 0;
};

using Pipeline = OrderedPipeline<Item>;

// A door the write stage waits at until the test opens it.
class Gate {
public:
    void Open()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    void Pass()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        opened_.wait(lock, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

long Square(int number) { return static_cast<long>(number) * number; }

// Work that takes longer for some items than others, so that the workers finish out of order.
Pipeline::Worker SlowAndFastWork()
{
    return [](Item& item) {
        if (item.number % 7 == 3)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        item.result = Square(item.number);
        ++item.timesWorked;
    };
}

// ---- order ----------------------------------------------------------------------------------

class PipelineOrder : public ::testing::TestWithParam<unsigned> { };

TEST_P(PipelineOrder, WritesEveryItemOnceInSubmissionOrderAndReusesWrittenItems)
{
    constexpr int kItems = 3000;
    std::vector<int> written; // by whichever thread writes, one at a time
    std::set<const Item*> distinct;
    bool allWorkedOnce = true;
    Pipeline pipeline({ SlowAndFastWork,
                          [&](Item& item) {
                              written.push_back(item.number);
                              allWorkedOnce = allWorkedOnce && item.timesWorked == 1
                                  && item.result == Square(item.number);
                              return true;
                          },
                          {} },
        { 4 });
    ASSERT_EQ(pipeline.Start(GetParam()), GetParam());
    for (int i = 0; i < kItems; ++i) {
        std::unique_ptr<Item> item = pipeline.Take();
        distinct.insert(item.get());
        *item = Item { i };
        ASSERT_TRUE(pipeline.Submit(std::move(item)));
    }
    EXPECT_TRUE(pipeline.Finish());

    ASSERT_EQ(written.size(), static_cast<std::size_t>(kItems));
    for (int i = 0; i < kItems; ++i)
        ASSERT_EQ(written[static_cast<std::size_t>(i)], i) << "write " << i;
    EXPECT_TRUE(allWorkedOnce);
    // The four in flight and the one being filled: no more are ever made.
    EXPECT_LE(distinct.size(), 5U);
}

INSTANTIATE_TEST_SUITE_P(Calc, PipelineOrder, ::testing::Values(1U, 2U, 4U),
    [](const auto& info) { return std::to_string(info.param) + "Workers"; });

// ---- back-pressure --------------------------------------------------------------------------

struct BoundCase {
    const char* name;
    Pipeline::Bounds bounds;
    std::vector<std::size_t> weights; // of the items, in order
    std::size_t mostInFlight; // items submitted before the reader must wait for a write
};

void PrintTo(const BoundCase& c, std::ostream* os) { *os << c.name; }

class PipelineBounds : public ::testing::TestWithParam<BoundCase> { };

TEST_P(PipelineBounds, HoldTheReaderBackUntilItemsAreWritten)
{
    const BoundCase& c = GetParam();
    Gate gate;
    std::atomic<std::size_t> writtenCount { 0 };
    std::atomic<std::size_t> writtenWeight { 0 };
    Pipeline pipeline({ SlowAndFastWork,
                          [&](Item& item) {
                              gate.Pass();
                              writtenWeight += item.weight;
                              ++writtenCount;
                              return true;
                          },
                          [](const Item& item) { return item.weight; } },
        c.bounds);
    ASSERT_GT(pipeline.Start(2), 0U);

    // The writes wait until the reader has filled the pipeline, and a while longer: a reader
    // that is not held back would submit more meanwhile.
    std::atomic<std::size_t> submitted { 0 };
    std::size_t submittedBeforeAnyWrite = 0;
    std::thread opener([&] {
        while (submitted < c.mostInFlight)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        submittedBeforeAnyWrite = submitted;
        gate.Open();
    });

    std::size_t submittedWeight = 0;
    for (std::size_t i = 0; i < c.weights.size(); ++i) {
        std::unique_ptr<Item> item = pipeline.Take();
        *item = Item { static_cast<int>(i), c.weights[i] };
        ASSERT_TRUE(pipeline.Submit(std::move(item)));
        ++submitted;
        submittedWeight += c.weights[i];
        // At least this much is still in flight (a write counts before the pipeline frees it).
        const std::size_t count = submitted - writtenCount;
        const std::size_t weight = submittedWeight - writtenWeight;
        EXPECT_LE(count, c.bounds.items) << "after item " << i;
        if (count > 1) {
            EXPECT_LE(weight, c.bounds.weight) << "after item " << i;
        }
    }
    EXPECT_TRUE(pipeline.Finish());
    opener.join();
    EXPECT_EQ(submittedBeforeAnyWrite, c.mostInFlight);
    EXPECT_EQ(writtenCount, c.weights.size());
}

INSTANTIATE_TEST_SUITE_P(Calc, PipelineBounds,
    ::testing::Values(BoundCase { "ItemCount", { 4 }, std::vector<std::size_t>(20, 1), 4 },
        BoundCase { "WeightBelowItemCount", { 8, 100 }, std::vector<std::size_t>(20, 30), 3 },
        BoundCase { "HeavyItemGoesAlone", { 8, 100 }, { 250, 10, 10, 10, 10, 10 }, 1 },
        BoundCase { "ItemsOfEveryWeight", { 8, 100 }, { 60, 40, 1, 70, 99, 100, 5, 5, 5 }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- failures -------------------------------------------------------------------------------

enum class Failure { WorkerThrows, WriteFails, WriteThrows, WorkerCannotStart };

struct FailureCase {
    const char* name;
    Failure failure;
    bool rethrown; // Finish throws the failure
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class PipelineFailures : public ::testing::TestWithParam<FailureCase> { };

TEST_P(PipelineFailures, StopWritingAndStopTheReaderAfterAFailure)
{
    const FailureCase& c = GetParam();
    constexpr int kFailing = 40;
    constexpr int kItems = 2000;
    std::vector<int> written;
    Pipeline pipeline({ [&]() -> Pipeline::Worker {
                           if (c.failure == Failure::WorkerCannotStart)
                               throw std::runtime_error("no worker");
                           return [&](Item& item) {
                               if (c.failure == Failure::WorkerThrows && item.number == kFailing)
                                   throw std::runtime_error("item " + std::to_string(item.number));
                               item.result = Square(item.number);
                           };
                       },
                          [&](Item& item) {
                              written.push_back(item.number);
                              if (item.number == kFailing && c.failure == Failure::WriteThrows)
                                  throw std::runtime_error("write");
                              return !(item.number == kFailing && c.failure == Failure::WriteFails);
                          },
                          {} },
        { 4 });
    ASSERT_EQ(pipeline.Start(2), 2U);
    int accepted = 0;
    for (int i = 0; i < kItems; ++i) {
        std::unique_ptr<Item> item = pipeline.Take();
        *item = Item { i };
        if (!pipeline.Submit(std::move(item)))
            break;
        ++accepted;
    }
    // The reader is told to stop soon after: it gets no further than the bound past the failure.
    EXPECT_LE(accepted, kFailing + 5);

    if (c.rethrown) {
        EXPECT_THROW(pipeline.Finish(), std::runtime_error);
    } else {
        EXPECT_FALSE(pipeline.Finish());
    }

    // What was written is the beginning, in order, and nothing after the failing item.
    ASSERT_LE(written.size(), static_cast<std::size_t>(kFailing + 1));
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], static_cast<int>(i));
    if (c.failure == Failure::WriteFails || c.failure == Failure::WriteThrows) {
        EXPECT_EQ(written.size(), static_cast<std::size_t>(kFailing + 1));
    }
    if (c.failure == Failure::WorkerCannotStart) {
        EXPECT_TRUE(written.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Calc, PipelineFailures,
    ::testing::Values(FailureCase { "WorkerThrows", Failure::WorkerThrows, true },
        FailureCase { "WriteFails", Failure::WriteFails, false },
        FailureCase { "WriteThrows", Failure::WriteThrows, true },
        FailureCase { "WorkerCannotStart", Failure::WorkerCannotStart, true }),
    [](const auto& info) { return std::string(info.param.name); });

// ---- a reader that ends early -----------------------------------------------------------------

struct EarlyEndCase {
    const char* name;
    int submitted; // before the reader stops
    bool finishes; // calls Finish; otherwise the pipeline is simply destroyed
};

void PrintTo(const EarlyEndCase& c, std::ostream* os) { *os << c.name; }

class PipelineEarlyEnd : public ::testing::TestWithParam<EarlyEndCase> { };

TEST_P(PipelineEarlyEnd, WritesWhatWasSubmittedAndLetsTheThreadsGo)
{
    const EarlyEndCase& c = GetParam();
    std::vector<int> written;
    {
        Pipeline pipeline({ SlowAndFastWork,
                              [&](Item& item) {
                                  written.push_back(item.number);
                                  return true;
                              },
                              {} },
            { 4 });
        ASSERT_EQ(pipeline.Start(3), 3U);
        for (int i = 0; i < c.submitted; ++i) {
            std::unique_ptr<Item> item = pipeline.Take();
            *item = Item { i };
            ASSERT_TRUE(pipeline.Submit(std::move(item)));
        }
        if (c.finishes) {
            EXPECT_TRUE(pipeline.Finish());
            EXPECT_EQ(written.size(), static_cast<std::size_t>(c.submitted));
        }
    } // the threads are joined here at the latest: the test ends rather than hangs
    ASSERT_LE(written.size(), static_cast<std::size_t>(c.submitted));
    for (std::size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(written[i], static_cast<int>(i));
}

INSTANTIATE_TEST_SUITE_P(Calc, PipelineEarlyEnd,
    ::testing::Values(EarlyEndCase { "NothingSubmitted", 0, true },
        EarlyEndCase { "FewerThanTheBound", 3, true }, EarlyEndCase { "ManySubmitted", 500, true },
        EarlyEndCase { "GoneWithoutFinish", 500, false }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
