/* nx_call_stdcall(entry, count, args, stack_difference): pushes args[count-1] .. args[0],
   calls entry, and stores in *stack_difference how far the stack pointer is from where it
   was before the pushes. A callee-cleans function that takes exactly `count` words leaves 0.
   The stack pointer is restored either way. i686 only. */
#if defined(__i386__)
        .text
        .globl  _nx_call_stdcall
        .def    _nx_call_stdcall; .scl 2; .type 32; .endef
_nx_call_stdcall:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %esi
        pushl   %edi
        movl    12(%ebp), %ecx          /* count */
        movl    16(%ebp), %esi          /* args */
        movl    %esp, %edi              /* edi survives the call: callee-saved */
1:      testl   %ecx, %ecx
        jle     2f
        pushl   -4(%esi,%ecx,4)
        decl    %ecx
        jmp     1b
2:      call    *8(%ebp)
        movl    %esp, %ecx
        subl    %edi, %ecx              /* stack difference */
        movl    %edi, %esp
        movl    20(%ebp), %edx
        movl    %ecx, (%edx)
        popl    %edi
        popl    %esi
        popl    %ebp
        ret
#endif
