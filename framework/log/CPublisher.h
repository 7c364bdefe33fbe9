// Internal framework header: a source that subscribers attach to.
#pragma once

class CLogSubscriber;

class CPublisher
{
public:
    // Adds the subscriber unless it is listed already.
    virtual void Subscribe(CLogSubscriber* subscriber) = 0;
    // Removes the first equal pointer.
    virtual void Unsubscribe(CLogSubscriber* subscriber) = 0;

protected:
    ~CPublisher() = default;
};
