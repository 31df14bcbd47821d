/* uint32_t rt_call_measured(FARPROC fn, const uint32_t* args, uint32_t count, int32_t* delta)
   Pushes the arguments right to left, calls fn, and reports how far the stack pointer moved
   across the call (0 when fn removes its own arguments); the stack is restored either way. */
    .text
    .globl _rt_call_measured
    .def _rt_call_measured; .scl 2; .type 32; .endef
_rt_call_measured:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %ebx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %ebx, %ecx
    movl %ebx, %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %esi
    popl %ebx
    popl %ebp
    ret
