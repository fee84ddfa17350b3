// FuncRef: a callable handed to a function for the time of the call, without
// owning it.
//
// TFuncRef<R(A...)> refers to a function, a function pointer or any object
// with a call operator (a lambda with its captures); it copies nothing and
// allocates nothing, so it costs one indirect call, like the pointer and
// "void* context" pair it stands for. It does not keep what it refers to
// alive: take it as a parameter and call it before returning, never store it
// beyond the call (a lambda written in the call's arguments lives until the
// call ends). An empty TFuncRef (made from nullptr or by default) is false;
// calling it is a fault.
//
//   bool FsEnumFiles(const std::string& pattern, ..., TFsEnum callback, ...);
//   FsEnumFiles(pattern, mask, [&](const std::string& path) { seen.push_back(path); return true; }, false);
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

template <class Signature>
class TFuncRef;

template <class R, class... A>
class TFuncRef<R(A...)> {
 public:
  TFuncRef() = default;
  TFuncRef(std::nullptr_t) {}

  // A plain function or a function pointer (a null pointer gives an empty one).
  TFuncRef(R (*function)(A...)) {
    if (!function) return;
    target_.function = function;
    call_ = [](TTarget t, A... a) -> R { return t.function(std::forward<A>(a)...); };
  }

  // Any other callable object, referred to where it lies.
  template <class F, class P = std::remove_reference_t<F>,
            class = std::enable_if_t<!std::is_same_v<std::remove_cv_t<P>, TFuncRef> &&
                                     !std::is_pointer_v<P> && !std::is_function_v<P> &&
                                     std::is_invocable_r_v<R, P&, A...>>>
  TFuncRef(F&& callable) {
    target_.object = const_cast<void*>(static_cast<const void*>(std::addressof(callable)));
    call_ = [](TTarget t, A... a) -> R { return (*static_cast<P*>(t.object))(std::forward<A>(a)...); };
  }

  explicit operator bool() const { return call_ != nullptr; }
  R operator()(A... a) const { return call_(target_, std::forward<A>(a)...); }

 private:
  union TTarget {
    void* object;
    R (*function)(A...);
  };
  TTarget target_ = {nullptr};
  R (*call_)(TTarget, A...) = nullptr;
};
