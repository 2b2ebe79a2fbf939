/*
 * Samples bytes already in memory by feeding them to ByteSampler as one block.
 */
#include "platform/encoding/ByteSample.h"

#include "platform/encoding/ByteSampler.h"

ByteSample ByteSample::of(const QByteArray &bytes) {
    ByteSampler sampler(bytes.size());
    sampler.feed(bytes.constData(), bytes.size());
    return sampler.take();
}
