#pragma once

#include <QObject>
#include <functional>

// Hand-over of work between threads. A closure given an owner holds it weakly and does nothing
// when the owner is destroyed before the closure's turn.

// Runs `fn` once on the main thread in a later turn of the event loop, in hand-over order.
void Main(std::function<void()> fn);
void Main(QObject *owner, std::function<void()> fn);

// Runs `fn` once on the main thread no earlier than `seconds` from now; 0 is the next turn.
void Delay(double seconds, std::function<void()> fn);
void Delay(double seconds, QObject *owner, std::function<void()> fn);

// Runs `fn` once on a thread of the global thread pool, without blocking the caller.
void Background(std::function<void()> fn);
