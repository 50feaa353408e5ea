/*
 * Declares show() for other sources; its body is in Window.cpp.
 */
#pragma once
void show();
