#pragma once

// Items worked on several threads and written in the order they were handed in.
//
// One thread (the reader) fills items and submits them; worker threads take them oldest first;
// whichever thread finishes the oldest unwritten item writes it, and every finished item after
// it, one writer at a time, so the writes keep the submission order without a thread of their
// own. A bounded number of items (and of their weight, say bytes) are in flight between Submit
// and their write: Submit waits for room, so a slow writer holds the reader back and the memory
// does not grow with the input. Written items are kept to be filled again (Take).
//
// The pipeline stops when a write gives false (the output failed) or a worker throws: nothing
// after that is written, Submit gives false, and Finish rethrows the worker's exception on the
// reader's thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace pyrelle::calc {

template <typename Item> class OrderedPipeline {
public:
    using Worker = std::function<void(Item&)>;

    struct Stages {
        // Called once on each worker thread: the work of that thread (it may keep state).
        std::function<Worker()> makeWorker;
        // Called in submission order, one call at a time, on any thread; false stops the
        // pipeline. The item is kept for Take afterwards.
        std::function<bool(Item&)> write;
        // An item's share of the weight bound, taken at Submit; none: every item weighs 0.
        std::function<std::size_t(const Item&)> weigh;
    };

    struct Bounds {
        std::size_t items = 8; // submitted and not yet written, at most
        // Their weights together, at most, unless a single item weighs more on its own.
        std::size_t weight = std::numeric_limits<std::size_t>::max();
    };

    OrderedPipeline(Stages stages, Bounds bounds)
        : stages_(std::move(stages))
        , bounds_(bounds)
    {
    }
    // Stops without writing what is left, and waits for the threads.
    ~OrderedPipeline()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopped_ = true;
        }
        JoinAll();
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;

    // Starts up to `threads` workers; gives how many started (0: none could be had).
    unsigned Start(unsigned threads)
    {
        for (unsigned i = 0; i < threads; ++i) {
            try {
                threads_.emplace_back([this] { Work(); });
            } catch (const std::system_error&) {
                break;
            }
        }
        return static_cast<unsigned>(threads_.size());
    }

    // An item to fill: one written already when there is one, otherwise a new one.
    std::unique_ptr<Item> Take()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            return std::make_unique<Item>();
        std::unique_ptr<Item> item = std::move(free_.back());
        free_.pop_back();
        return item;
    }

    // Hands an item on, after waiting for room. False once the pipeline has stopped.
    bool Submit(std::unique_ptr<Item> item)
    {
        const std::size_t weight = stages_.weigh ? stages_.weigh(*item) : 0;
        std::unique_lock<std::mutex> lock(mutex_);
        room_.wait(lock, [&] {
            return stopped_
                || (inFlight_.size() < bounds_.items
                    && (inFlight_.empty()
                        || (weight_ <= bounds_.weight && weight <= bounds_.weight - weight_)));
        });
        if (stopped_) {
            free_.push_back(std::move(item));
            return false;
        }
        weight_ += weight;
        inFlight_.push_back({ std::move(item), weight, false });
        ++waiting_;
        work_.notify_one();
        return true;
    }

    // No more items: waits until every item submitted is written (or the pipeline stopped) and
    // the threads have ended. True when every item was written; a worker's exception is
    // rethrown here.
    bool Finish()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ended_ = true;
        }
        JoinAll();
        if (failure_)
            std::rethrow_exception(std::exchange(failure_, nullptr));
        return !stopped_;
    }

private:
    struct Slot {
        std::unique_ptr<Item> item;
        std::size_t weight = 0;
        bool done = false;
    };

    void JoinAll()
    {
        work_.notify_all();
        room_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
        threads_.clear();
    }

    void Stop(std::unique_lock<std::mutex>&)
    {
        stopped_ = true;
        work_.notify_all();
        room_.notify_all();
    }

    void Work()
    {
        Worker work;
        std::unique_lock<std::mutex> lock(mutex_);
        try {
            lock.unlock();
            work = stages_.makeWorker();
            lock.lock();
        } catch (...) {
            lock.lock();
            Fail(lock);
            return;
        }
        for (;;) {
            work_.wait(lock, [&] { return stopped_ || waiting_ > 0 || ended_; });
            if (stopped_ || waiting_ == 0)
                return;
            // Deque elements stay in place while others are added at the back or written
            // from the front.
            Slot& slot = inFlight_[inFlight_.size() - waiting_];
            --waiting_;
            lock.unlock();
            try {
                work(*slot.item);
            } catch (...) {
                lock.lock();
                Fail(lock);
                return;
            }
            lock.lock();
            slot.done = true;
            if (!writing_)
                WriteFinished(lock);
        }
    }

    void Fail(std::unique_lock<std::mutex>& lock)
    {
        if (!failure_)
            failure_ = std::current_exception();
        Stop(lock);
    }

    // Writes the finished items at the front, in order; called holding the lock, which it lets
    // go while writing. An item finished meanwhile by another thread is written here too.
    void WriteFinished(std::unique_lock<std::mutex>& lock)
    {
        writing_ = true;
        while (!stopped_ && !inFlight_.empty() && inFlight_.front().done) {
            Slot& slot = inFlight_.front();
            lock.unlock();
            bool written = false;
            try {
                written = stages_.write(*slot.item);
            } catch (...) {
                lock.lock();
                writing_ = false;
                Fail(lock);
                return;
            }
            lock.lock();
            weight_ -= slot.weight;
            free_.push_back(std::move(slot.item));
            inFlight_.pop_front();
            room_.notify_all();
            if (!written)
                Stop(lock);
        }
        writing_ = false;
    }

    const Stages stages_;
    const Bounds bounds_;
    std::vector<std::thread> threads_;

    std::mutex mutex_;
    std::condition_variable work_; // an item to work on, the end, or a stop
    std::condition_variable room_; // an item written, or a stop
    std::deque<Slot> inFlight_; // submitted and not yet written, oldest first
    std::size_t waiting_ = 0; // the last this many of inFlight_ are not yet taken by a worker
    std::vector<std::unique_ptr<Item>> free_; // written, to be filled again
    std::size_t weight_ = 0; // of inFlight_
    bool writing_ = false; // a thread is writing
    bool ended_ = false; // no more items will come
    bool stopped_ = false; // a write failed, a worker threw, or the pipeline is going away
    std::exception_ptr failure_;
};

} // namespace pyrelle::calc
