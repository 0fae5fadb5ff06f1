// SPDX-License-Identifier: MIT
// testpch.cpp: carries the precompiled Qt headers the test programs reuse.
