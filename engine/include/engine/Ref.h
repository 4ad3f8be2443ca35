// Ownership for engine objects: intrusive reference counts.
//
// Every engine object derives from Ref. A RefPtr<T> holds one reference; containers that keep objects
// (a node's children, RefList) hold RefPtrs, everything else uses plain pointers. Objects are made by
// T::create(...), which allocates, runs the virtual init() and hands back a RefPtr that is empty when
// init() failed (the half-built object is destroyed). There is no autorelease pool: the RefPtr returned by
// create() is the first owner; when nobody keeps it, the object dies at the end of the full expression.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>
#include <algorithm>
#include <string>

namespace engine {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    void retain() { ++refCount_; }
    void release() {
        if (--refCount_ == 0) delete this;
    }
    int getReferenceCount() const { return refCount_; }

private:
    int refCount_ = 0;
};

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }
    RefPtr(const RefPtr& o) : p_(o.p_) { if (p_) p_->retain(); }
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    template <class U>
    RefPtr(const RefPtr<U>& o) : p_(o.get()) { if (p_) p_->retain(); }
    template <class U>
    RefPtr(RefPtr<U>&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }

    RefPtr& operator=(RefPtr o) noexcept { std::swap(p_, o.p_); return *this; }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    operator T*() const { return p_; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { std::swap(p_, o.p_); }

private:
    template <class U>
    friend class RefPtr;
    T* p_ = nullptr;
};

// Allocates T and runs its init(args...); empty when init fails. The usual body of T::create.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> p(new T());
    if (!p->init(std::forward<Args>(args)...)) return {};
    return p;
}

// An ordered list that retains what it holds (the engine's Vector<T*>). Removal keeps the order of the rest.
template <class T>
class RefList {
public:
    using value_type = T*;

    void pushBack(T* obj) { items_.emplace_back(obj); }
    void insert(std::size_t index, T* obj) { items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<T>(obj)); }
    // Removes the first occurrence; false when absent.
    bool eraseObject(T* obj) {
        for (auto it = items_.begin(); it != items_.end(); ++it)
            if (it->get() == obj) { items_.erase(it); return true; }
        return false;
    }
    void erase(std::size_t index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index)); }
    void popBack() { items_.pop_back(); }
    void clear() { items_.clear(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* at(std::size_t i) const { return items_.at(i).get(); }
    T* operator[](std::size_t i) const { return items_[i].get(); }
    T* front() const { return items_.front().get(); }
    T* back() const { return items_.back().get(); }
    bool contains(T* obj) const { return indexOf(obj) >= 0; }
    long indexOf(T* obj) const {
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (items_[i].get() == obj) return static_cast<long>(i);
        return -1;
    }
    void swapItems(std::size_t a, std::size_t b) { std::swap(items_[a], items_[b]); }

    class iterator {
    public:
        explicit iterator(typename std::vector<RefPtr<T>>::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        iterator& operator++() { ++it_; return *this; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
    private:
        typename std::vector<RefPtr<T>>::const_iterator it_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

private:
    std::vector<RefPtr<T>> items_;
};

// A reference-counted boolean, for lists of flags kept beside lists of objects.
class Bool : public Ref {
public:
    explicit Bool(bool v = false) : value(v) {}
    static RefPtr<Bool> create(bool v) { return RefPtr<Bool>(new Bool(v)); }
    bool value;
};

// A reference-counted string, for names an object keeps for its lifetime.
class String : public Ref {
public:
    explicit String(std::string v = {}) : value(std::move(v)) {}
    static RefPtr<String> create(std::string v) { return RefPtr<String>(new String(std::move(v))); }
    std::string value;
};

}  // namespace engine
