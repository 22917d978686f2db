// threadscope.h — an object put in force on one thread for a scope's lifetime.
#pragma once

namespace vek {

// Puts the object in force on this thread for the scope's lifetime, and the one in force before
// back at its end, so that scopes nest and a worker thread's object is seen by that thread
// alone. Each kind of object has a slot of its own. The object is not owned.
template <class T>
class TThreadScope {
public:
    explicit TThreadScope(T& object) : previous_(inForce_) { inForce_ = &object; }
    ~TThreadScope() { inForce_ = previous_; }
    TThreadScope(const TThreadScope&) = delete;
    TThreadScope& operator=(const TThreadScope&) = delete;

    // The object in force on this thread, or null.
    static T* InForce() { return inForce_; }

private:
    static inline thread_local T* inForce_ = nullptr;
    T* previous_;
};

}  // namespace vek
