package com.brisvane.testing;

/** A host class without any of the methods the library calls. */
public class BareHelper {
}
