// Anchor for the precompiled-header target of the tests.
