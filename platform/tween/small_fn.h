// small_fn.h: a move-only callable with inline storage, for tween callbacks and accessors.
//
// Tweens keep their callbacks for their whole life and call them every frame, so the storage must
// not allocate per call and should not allocate per tween either. SmallFn<R(A...)> keeps any
// callable of up to kInlineBytes bytes (a lambda with five captured pointers, or a std::function)
// inside itself; a larger callable is moved to the heap once, when it is stored. Calling never
// allocates. Needs nothing but the standard library.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace hs {

template <class Signature>
class SmallFn;

template <class R, class... A>
class SmallFn<R(A...)> {
 public:
  static constexpr std::size_t kInlineBytes = 40;

  SmallFn() noexcept = default;
  SmallFn(std::nullptr_t) noexcept {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFn> && std::is_invocable_r_v<R, D&, A...>>>
  SmallFn(F&& f) {  // NOLINT: implicit, so that lambdas convert where a SmallFn is expected
    Emplace<D>(std::forward<F>(f));
  }

  SmallFn(SmallFn&& other) noexcept { MoveFrom(other); }
  SmallFn& operator=(SmallFn&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFn(const SmallFn&) = delete;
  SmallFn& operator=(const SmallFn&) = delete;
  ~SmallFn() { Reset(); }

  [[nodiscard]] explicit operator bool() const noexcept { return ops_ != nullptr; }

  R operator()(A... args) { return ops_->invoke(buffer_, std::forward<A>(args)...); }

  void Reset() noexcept {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*invoke)(void* storage, A&&... args);
    void (*move)(void* dst, void* src) noexcept;  // move-constructs into dst and destroys src
    void (*destroy)(void* storage) noexcept;
  };

  template <class F>
  static constexpr bool kFitsInline = sizeof(F) <= kInlineBytes &&
                                      alignof(F) <= alignof(std::max_align_t) &&
                                      std::is_nothrow_move_constructible_v<F>;

  // The callable lives in the buffer itself.
  template <class F>
  struct Inline {
    static F& Get(void* s) noexcept { return *std::launder(static_cast<F*>(s)); }
    static R Invoke(void* s, A&&... args) { return Get(s)(std::forward<A>(args)...); }
    static void Move(void* dst, void* src) noexcept {
      ::new (dst) F(std::move(Get(src)));
      Get(src).~F();
    }
    static void Destroy(void* s) noexcept { Get(s).~F(); }
    static constexpr Ops kOps{&Invoke, &Move, &Destroy};
  };

  // The buffer holds a pointer to the callable on the heap.
  template <class F>
  struct Boxed {
    static F*& Ptr(void* s) noexcept { return *std::launder(static_cast<F**>(s)); }
    static R Invoke(void* s, A&&... args) { return (*Ptr(s))(std::forward<A>(args)...); }
    static void Move(void* dst, void* src) noexcept { ::new (dst) F*(Ptr(src)); }
    static void Destroy(void* s) noexcept { delete Ptr(s); }
    static constexpr Ops kOps{&Invoke, &Move, &Destroy};
  };

  template <class D, class F>
  void Emplace(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (!f) return;  // a null function pointer stores as empty
    }
    if constexpr (kFitsInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &Inline<D>::kOps;
    } else {
      ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
      ops_ = &Boxed<D>::kOps;
    }
  }

  void MoveFrom(SmallFn& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(buffer_, other.buffer_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char buffer_[kInlineBytes];
  const Ops* ops_ = nullptr;
};

}  // namespace hs
