<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko">
<context>
    <name>subconv::app::AdjustTimingDialog</name>
    <message>
        <source>x %1 + %2 s</source>
        <translation>x %1 + %2초</translation>
    </message>
    <message>
        <source>Adjust Timing</source>
        <translation>시간 조정</translation>
    </message>
    <message>
        <source>&amp;Offset: every line moved by the same time</source>
        <translation>싱크(&amp;O): 모든 줄을 같은 시간만큼 옮김</translation>
    </message>
    <message>
        <source>Seconds such as 1.5 or -2, or a time such as 1:30.5; negative is earlier</source>
        <translation>1.5나 -2 같은 초, 또는 1:30.5 같은 시간; 음수는 더 일찍</translation>
    </message>
    <message>
        <source>&amp;Frame rate: timed for one release, shown with another</source>
        <translation>프레임 속도(&amp;F): 다른 영상에 맞춘 자막을 이 영상에 맞춤</translation>
    </message>
    <message>
        <source>The frame rate the subtitles were timed for: a name, or a number such as 25 or 24000/1001</source>
        <translation>자막을 맞춘 프레임 속도: 이름, 또는 25나 24000/1001 같은 숫자</translation>
    </message>
    <message>
        <source>The frame rate of the video they are shown with</source>
        <translation>자막을 함께 볼 영상의 프레임 속도</translation>
    </message>
    <message>
        <source>&amp;Two points: the right times of the first and the last line</source>
        <translation>두 지점(&amp;T): 첫 줄과 마지막 줄의 맞는 시간</translation>
    </message>
    <message>
        <source>From:</source>
        <translation>원래 속도:</translation>
    </message>
    <message>
        <source>To:</source>
        <translation>영상 속도:</translation>
    </message>
    <message>
        <source>Now shown at</source>
        <translation>지금 나오는 시간</translation>
    </message>
    <message>
        <source>Should show at</source>
        <translation>나와야 할 시간</translation>
    </message>
    <message>
        <source>First line:</source>
        <translation>첫 줄:</translation>
    </message>
    <message>
        <source>Last line:</source>
        <translation>마지막 줄:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>확인</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5</source>
        <translation>&quot;%1&quot;은(는) 싱크 값이 아닙니다. 1.5나 -2 같은 초, 또는 1:30.5 같은 시간을 입력하세요</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a time; type a time such as 1:02:03,500 or seconds such as 62.5</source>
        <translation>&quot;%1&quot;은(는) 시간이 아닙니다. 1:02:03,500 같은 시간이나 62.5 같은 초를 입력하세요</translation>
    </message>
    <message>
        <source>A frame rate is a name from the list or a number such as 25, 23.976 or 24000/1001</source>
        <translation>프레임 속도는 목록의 이름이나 25, 23.976, 24000/1001 같은 숫자입니다</translation>
    </message>
    <message>
        <source>These frame rates change the times by more than twice</source>
        <translation>이 프레임 속도로는 시간이 두 배 넘게 바뀝니다</translation>
    </message>
    <message>
        <source>The first and the last line are shown at the same time now: give two different times</source>
        <translation>첫 줄과 마지막 줄이 지금 같은 시간에 나옵니다: 서로 다른 두 시간을 주세요</translation>
    </message>
    <message>
        <source>The last line must show after the first</source>
        <translation>마지막 줄은 첫 줄보다 뒤에 나와야 합니다</translation>
    </message>
    <message>
        <source>These times change the times by more than twice</source>
        <translation>이 시간으로는 시간이 두 배 넘게 바뀝니다</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Every time is scaled and moved as Adjust Timing set it; give an offset there to type one here again</source>
        <translation>시간 조정에서 정한 대로 모든 시간의 배율과 위치를 바꿉니다. 여기에 다시 입력하려면 그곳에서 싱크를 주세요</translation>
    </message>
    <message>
        <source>SAMI (smi)</source>
        <translation>SAMI (smi)</translation>
    </message>
    <message>
        <source>SubRip (srt)</source>
        <translation>SubRip (srt)</translation>
    </message>
    <message>
        <source>WebVTT (vtt)</source>
        <translation>WebVTT (vtt)</translation>
    </message>
    <message>
        <source>Auto (UTF-8 Or System Default)</source>
        <translation>자동 (UTF-8 또는 시스템 기본값)</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>기본값</translation>
    </message>
    <message>
        <source>Unix</source>
        <translation>Unix</translation>
    </message>
    <message>
        <source>Windows</source>
        <translation>Windows</translation>
    </message>
    <message>
        <source>Complete</source>
        <translation>완료</translation>
    </message>
    <message>
        <source>Complete (%1 of %2 failed)</source>
        <translation>완료 (%2개 중 %1개 실패)</translation>
    </message>
    <message>
        <source>Open Subtitle Files</source>
        <translation>자막 파일 열기</translation>
    </message>
    <message>
        <source>Subtitle files (*.smi *.sami *.srt *.vtt)</source>
        <translation>자막 파일 (*.smi *.sami *.srt *.vtt)</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Output &amp;Type</source>
        <translation>출력 형식(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Input Encoding</source>
        <translation>입력 인코딩(&amp;I)</translation>
    </message>
    <message>
        <source>Output &amp;Encoding</source>
        <translation>출력 인코딩(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Line Delimiter</source>
        <translation>줄바꿈(&amp;L)</translation>
    </message>
    <message>
        <source>S&amp;ync</source>
        <translation>싱크(&amp;Y)</translation>
    </message>
    <message>
        <source>Automatic (detect)</source>
        <translation>자동 (감지)</translation>
    </message>
    <message>
        <source>Same as input</source>
        <translation>입력과 같게</translation>
    </message>
    <message>
        <source>Unix (LF)</source>
        <translation>Unix (LF)</translation>
    </message>
    <message>
        <source>Windows (CRLF)</source>
        <translation>Windows (CRLF)</translation>
    </message>
    <message>
        <source>sec</source>
        <translation>초</translation>
    </message>
    <message>
        <source>Converting</source>
        <translation>변환 중</translation>
    </message>
    <message>
        <source>Cancelled (%1 of %2 converted)</source>
        <translation>취소됨 (%2개 중 %1개 변환)</translation>
    </message>
    <message>
        <source>Open a Folder of Subtitle Files</source>
        <translation>자막 파일이 든 폴더 열기</translation>
    </message>
    <message>
        <source>%1 (read as %2)</source>
        <translation>%1 (%2(으)로 읽음)</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
    <message>
        <source>unchanged (same format, no offset)</source>
        <translation>변경 없음 (같은 형식, 싱크 0)</translation>
    </message>
    <message>
        <source>skipped: %1 exists</source>
        <translation>건너뜀: %1 파일이 이미 있습니다</translation>
    </message>
    <message>
        <source>not converted (cancelled)</source>
        <translation>변환하지 않음 (취소됨)</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>대기 중</translation>
    </message>
    <message>
        <source>Replace Existing Files?</source>
        <translation>기존 파일을 바꾸시겠습니까?</translation>
    </message>
    <message>
        <source>Converting into the same format re-times the original file itself.</source>
        <translation>같은 형식으로 변환하면 원본 파일의 시간 자체가 바뀝니다.</translation>
    </message>
    <message>
        <source>&amp;Replace</source>
        <translation>바꾸기(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Skip Existing</source>
        <translation>있는 파일 건너뛰기(&amp;S)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>&amp;Do not ask again</source>
        <translation>다시 묻지 않기(&amp;D)</translation>
    </message>
    <message>
        <source>Nothing was converted</source>
        <translation>아무것도 변환하지 않았습니다</translation>
    </message>
    <message>
        <source>Convert Every File?</source>
        <translation>모든 파일을 변환하시겠습니까?</translation>
    </message>
    <message>
        <source>The folders hold more than %1 subtitle files. Convert all of them?</source>
        <translation>폴더에 자막 파일이 %1개보다 많습니다. 모두 변환하시겠습니까?</translation>
    </message>
    <message>
        <source>Convert &amp;All</source>
        <translation>모두 변환(&amp;A)</translation>
    </message>
    <message>
        <source>No subtitle files (.smi, .sami, .srt, .vtt) in the folders</source>
        <translation>폴더에 자막 파일(.smi, .sami, .srt, .vtt)이 없습니다</translation>
    </message>
    <message>
        <source>Quit While Converting?</source>
        <translation>변환 중에 끝내시겠습니까?</translation>
    </message>
    <message>
        <source>%1 of %2 files are converted. Quitting stops after the current file; the others are left as they are.</source>
        <translation>%2개 중 %1개를 변환했습니다. 끝내면 지금 파일까지만 변환하고 나머지는 그대로 둡니다.</translation>
    </message>
    <message>
        <source>Stop and &amp;Quit</source>
        <translation>멈추고 끝내기(&amp;Q)</translation>
    </message>
    <message>
        <source>&amp;Continue Converting</source>
        <translation>계속 변환(&amp;C)</translation>
    </message>
    <message>
        <source>A batch is converting: drop more files when it is complete</source>
        <translation>변환 중입니다. 끝난 뒤에 파일을 더 끌어다 놓으세요</translation>
    </message>
    <message>
        <source>Only files on this computer can be dropped</source>
        <translation>이 컴퓨터에 있는 파일만 끌어다 놓을 수 있습니다</translation>
    </message>
    <message>
        <source>These files cannot be copied from there</source>
        <translation>그곳에서는 이 파일들을 복사할 수 없습니다</translation>
    </message>
    <message>
        <source>Only SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) files and folders can be dropped, not %1</source>
        <translation>SAMI(.smi, .sami), SubRip(.srt), WebVTT(.vtt) 파일과 폴더만 끌어다 놓을 수 있습니다. 받을 수 없는 항목: %1</translation>
    </message>
    <message>
        <source>Sync: &quot;%1&quot; is not an offset; type seconds such as 1.5 or -2, or a time such as 1:30.5</source>
        <translation>싱크: &quot;%1&quot;은(는) 시간 값이 아닙니다. 1.5나 -2 같은 초, 또는 1:30.5 같은 시간을 입력하세요</translation>
    </message>
    <message>
        <source>Sync: the offset must lie between -99:59:59 and 99:59:59</source>
        <translation>싱크: 값은 -99:59:59와 99:59:59 사이여야 합니다</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>열기(&amp;O)</translation>
    </message>
    <message>
        <source>Show in &amp;Folder</source>
        <translation>폴더에서 보기(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>복사(&amp;C)</translation>
    </message>
    <message>
        <source>About subconv</source>
        <translation>subconv 정보</translation>
    </message>
    <message>
        <source>&lt;p&gt;&lt;b&gt;subconv %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;Converts SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) subtitle files into each other, in batches, with the text encoding, line ends and time offset of your choice.&lt;/p&gt;&lt;p&gt;The same engine runs as the command-line tool &lt;tt&gt;subconv&lt;/tt&gt;.&lt;/p&gt;</source>
        <translation>&lt;p&gt;&lt;b&gt;subconv %1&lt;/b&gt;&lt;/p&gt;&lt;p&gt;SAMI(.smi, .sami), SubRip(.srt), WebVTT(.vtt) 자막 파일을 서로 변환합니다. 여러 파일을 한 번에, 원하는 텍스트 인코딩과 줄바꿈, 싱크로 변환합니다.&lt;/p&gt;&lt;p&gt;같은 엔진을 명령줄 도구 &lt;tt&gt;subconv&lt;/tt&gt;로도 쓸 수 있습니다.&lt;/p&gt;</translation>
    </message>
    <message numerus="yes">
        <source>blocks that could not be read: %n, the first at line %1</source>
        <translation>
            <numerusform>읽지 못한 블록: %n개, 첫 번째는 %1번째 줄</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>blocks that could not be read, kept unshifted: %n, the first at line %1</source>
        <translation>
            <numerusform>읽지 못해 옮기지 않고 그대로 둔 블록: %n개, 첫 번째는 %1번째 줄</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>invalid bytes read as U+FFFD: %n, the first on line %1</source>
        <translation>
            <numerusform>U+FFFD로 읽은 잘못된 바이트: %n곳, 첫 번째는 %1번째 줄</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>time lines with a mistyped arrow, each a new cue: %n, the first at line %1</source>
        <translation>
            <numerusform>화살표를 잘못 쓴 시간 줄(각각 새 자막): %n개, 첫 번째는 %1번째 줄</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>sync points past 99:59:59.999 left out: %n, the first at line %1</source>
        <translation>
            <numerusform>99:59:59.999를 넘어 뺀 싱크: %n개, 첫 번째는 %1번째 줄</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>cues of no length shown until the next cue: %n, the first is cue %1</source>
        <translation>
            <numerusform>길이가 없어 다음 자막까지 보이게 한 자막: %n개, 첫 번째는 %1번 자막</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>cues of no length left out: %n, the first is cue %1</source>
        <translation>
            <numerusform>길이가 없어 뺀 자막: %n개, 첫 번째는 %1번 자막</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>cues the offset moves before 00:00:00, left out: %n, the first is cue %1</source>
        <translation>
            <numerusform>오프셋으로 00:00:00 앞으로 가서 뺀 자막: %n개, 첫 번째는 %1번 자막</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>cues with style tags nested more than 64 deep, those deeper left out: %n, the first is cue %1</source>
        <translation>
            <numerusform>64단계보다 깊이 겹친 서식 태그를 뺀 자막: %n개, 첫 번째는 %1번 자막</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>cues the offset starts at 00:00:00: %n, the first is cue %1</source>
        <translation>
            <numerusform>오프셋으로 00:00:00에 시작하게 된 자막: %n개, 첫 번째는 %1번 자막</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>These files exist and would be replaced (%n): %1</source>
        <translation>
            <numerusform>이미 있어서 새 내용으로 바뀔 파일 (%n개): %1</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Subtitle files found in the folders: %n</source>
        <translation>
            <numerusform>폴더에서 찾은 자막 파일: %n개</numerusform>
        </translation>
    </message>
    <message>
        <source>Lan&amp;guages</source>
        <translation>언어(&amp;G)</translation>
    </message>
    <message>
        <source>All together</source>
        <translation>모든 언어를 한 파일에</translation>
    </message>
    <message>
        <source>Each to its own file</source>
        <translation>언어마다 따로 파일로</translation>
    </message>
    <message>
        <source>&amp;Keep italics, bold and colours</source>
        <translation>기울임꼴, 굵게, 색 유지(&amp;K)</translation>
    </message>
    <message>
        <source>it has %1</source>
        <translation>파일에 있는 언어: %1</translation>
    </message>
    <message>
        <source>it names no language</source>
        <translation>파일에 언어 구분이 없음</translation>
    </message>
    <message>
        <source>Re&amp;member after quitting</source>
        <translation>종료 후에도 기억(&amp;M)</translation>
    </message>
    <message>
        <source>Re-time the Originals?</source>
        <translation>원본의 시간을 옮길까요?</translation>
    </message>
    <message numerus="yes">
        <source>These files would be re-timed in place (%n): %1</source>
        <translation>
            <numerusform>이 파일들은 제자리에서 시간이 옮겨집니다(%n개): %1</numerusform>
        </translation>
    </message>
    <message>
        <source>&amp;Re-time</source>
        <translation>시간 옮기기(&amp;R)</translation>
    </message>
    <message>
        <source>Skip &amp;Them</source>
        <translation>이 파일 건너뛰기(&amp;T)</translation>
    </message>
    <message>
        <source>No program on this computer opens %1</source>
        <translation>이 컴퓨터에는 %1 파일을 여는 프로그램이 없습니다</translation>
    </message>
    <message>
        <source>Subtitle conversion ended</source>
        <translation>자막 변환이 끝났습니다</translation>
    </message>
</context>
<context>
    <name>Encoding</name>
    <message>
        <source>Western (ASCII)</source>
        <translation>서유럽어(ASCII)</translation>
    </message>
    <message>
        <source>Japanese (EUC)</source>
        <translation>일본어(EUC)</translation>
    </message>
    <message>
        <source>Unicode (UTF-8)</source>
        <translation>유니코드(UTF-8)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 1)</source>
        <translation>서유럽어(ISO Latin 1)</translation>
    </message>
    <message>
        <source>Japanese (Shift JIS)</source>
        <translation>일본어(Shift JIS)</translation>
    </message>
    <message>
        <source>Central European (ISO Latin 2)</source>
        <translation>중앙 유럽어(ISO Latin 2)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16)</source>
        <translation>유니코드(UTF-16)</translation>
    </message>
    <message>
        <source>Cyrillic (Windows)</source>
        <translation>키릴 문자(Windows)</translation>
    </message>
    <message>
        <source>Western (Windows Latin 1)</source>
        <translation>서유럽어(Windows Latin 1)</translation>
    </message>
    <message>
        <source>Greek (Windows)</source>
        <translation>그리스어(Windows)</translation>
    </message>
    <message>
        <source>Turkish (Windows Latin 5)</source>
        <translation>터키어(Windows Latin 5)</translation>
    </message>
    <message>
        <source>Central European (Windows Latin 2)</source>
        <translation>중앙 유럽어(Windows Latin 2)</translation>
    </message>
    <message>
        <source>Japanese (ISO 2022-JP)</source>
        <translation>일본어(ISO 2022-JP)</translation>
    </message>
    <message>
        <source>Western (Mac OS Roman)</source>
        <translation>서유럽어(Mac OS Roman)</translation>
    </message>
    <message>
        <source>Cyrillic (ISO 8859-5)</source>
        <translation>키릴 문자(ISO 8859-5)</translation>
    </message>
    <message>
        <source>Arabic (ISO 8859-6)</source>
        <translation>아랍어(ISO 8859-6)</translation>
    </message>
    <message>
        <source>Greek (ISO 8859-7)</source>
        <translation>그리스어(ISO 8859-7)</translation>
    </message>
    <message>
        <source>Hebrew (ISO 8859-8)</source>
        <translation>히브리어(ISO 8859-8)</translation>
    </message>
    <message>
        <source>Turkish (ISO Latin 5)</source>
        <translation>터키어(ISO Latin 5)</translation>
    </message>
    <message>
        <source>Thai (ISO 8859-11)</source>
        <translation>태국어(ISO 8859-11)</translation>
    </message>
    <message>
        <source>Baltic (ISO Latin 7)</source>
        <translation>발트어(ISO Latin 7)</translation>
    </message>
    <message>
        <source>Western (ISO Latin 9)</source>
        <translation>서유럽어(ISO Latin 9)</translation>
    </message>
    <message>
        <source>Thai (Windows, DOS)</source>
        <translation>태국어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Japanese (Windows, DOS)</source>
        <translation>일본어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Simplified Chinese (Windows, DOS)</source>
        <translation>중국어 간체(Windows, DOS)</translation>
    </message>
    <message>
        <source>Korean (Windows, DOS)</source>
        <translation>한국어(Windows, DOS)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Windows, DOS)</source>
        <translation>중국어 번체(Windows, DOS)</translation>
    </message>
    <message>
        <source>Hebrew (Windows)</source>
        <translation>히브리어(Windows)</translation>
    </message>
    <message>
        <source>Arabic (Windows)</source>
        <translation>아랍어(Windows)</translation>
    </message>
    <message>
        <source>Baltic (Windows)</source>
        <translation>발트어(Windows)</translation>
    </message>
    <message>
        <source>Vietnamese (Windows)</source>
        <translation>베트남어(Windows)</translation>
    </message>
    <message>
        <source>Simplified Chinese (GB 18030)</source>
        <translation>중국어 간체(GB 18030)</translation>
    </message>
    <message>
        <source>Korean (ISO 2022-KR)</source>
        <translation>한국어(ISO 2022-KR)</translation>
    </message>
    <message>
        <source>Simplified Chinese (GB 2312)</source>
        <translation>중국어 간체(GB 2312)</translation>
    </message>
    <message>
        <source>Korean (EUC)</source>
        <translation>한국어(EUC)</translation>
    </message>
    <message>
        <source>Cyrillic (KOI8-R)</source>
        <translation>키릴 문자(KOI8-R)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Big 5)</source>
        <translation>중국어 번체(Big 5)</translation>
    </message>
    <message>
        <source>Traditional Chinese (Big 5 HKSCS)</source>
        <translation>중국어 번체(Big 5 HKSCS)</translation>
    </message>
    <message>
        <source>Ukrainian (KOI8-U)</source>
        <translation>우크라이나어(KOI8-U)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32)</source>
        <translation>유니코드(UTF-32)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16BE)</source>
        <translation>유니코드(UTF-16BE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-16LE)</source>
        <translation>유니코드(UTF-16LE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32BE)</source>
        <translation>유니코드(UTF-32BE)</translation>
    </message>
    <message>
        <source>Unicode (UTF-32LE)</source>
        <translation>유니코드(UTF-32LE)</translation>
    </message>
</context>
<context>
    <name>FailureReason</name>
    <message>
        <source>cannot read the file</source>
        <translation>파일을 읽을 수 없습니다</translation>
    </message>
    <message>
        <source>the text cannot be decoded in the input encoding</source>
        <translation>입력 인코딩으로 텍스트를 해독할 수 없습니다</translation>
    </message>
    <message>
        <source>no subtitles found</source>
        <translation>자막을 찾을 수 없습니다</translation>
    </message>
    <message>
        <source>cannot write the output file</source>
        <translation>변환한 파일을 저장할 수 없습니다</translation>
    </message>
    <message>
        <source>the text cannot be represented in the output encoding</source>
        <translation>출력 인코딩으로 나타낼 수 없는 글자가 있습니다</translation>
    </message>
    <message>
        <source>a time would lie past 99:59:59.999, the latest a subtitle file holds</source>
        <translation>자막 파일에 담을 수 있는 마지막 시간인 99:59:59.999를 넘는 시간이 생깁니다</translation>
    </message>
    <message>
        <source>file too large (the limit is 256 MB)</source>
        <translation>파일이 너무 큽니다 (한도는 256MB입니다)</translation>
    </message>
    <message>
        <source>not a regular file</source>
        <translation>일반 파일이 아닙니다</translation>
    </message>
    <message>
        <source>the output path is not a regular file; it was left alone</source>
        <translation>저장할 위치에 일반 파일이 아닌 것이 있어 건드리지 않았습니다</translation>
    </message>
    <message>
        <source>the output file is read-only</source>
        <translation>저장할 파일이 읽기 전용입니다</translation>
    </message>
    <message>
        <source>the output file&apos;s owner cannot be kept</source>
        <translation>저장할 파일의 소유자를 유지할 수 없습니다</translation>
    </message>
    <message>
        <source>the output would replace another input of this batch</source>
        <translation>변환한 파일이 함께 고른 다른 입력 파일을 덮어쓰게 됩니다</translation>
    </message>
    <message>
        <source>another input of this batch would write the same output</source>
        <translation>함께 고른 다른 입력 파일도 같은 파일로 변환됩니다</translation>
    </message>
    <message>
        <source>the same file is named earlier in this batch</source>
        <translation>같은 파일을 이미 앞에서 골랐습니다</translation>
    </message>
    <message>
        <source>the output exists and is not replaced</source>
        <translation>변환할 파일이 이미 있어 덮어쓰지 않습니다</translation>
    </message>
    <message>
        <source>the file cannot be locked against another run</source>
        <translation>다른 변환 작업과 겹치지 않도록 파일을 잠글 수 없습니다</translation>
    </message>
    <message>
        <source>the language is not in the file</source>
        <translation>파일에 그 언어가 없습니다</translation>
    </message>
    <message>
        <source>holds SAMI; its SubRip would replace it: rename it or use -o DIR</source>
        <translation>SAMI 문서라서 SubRip으로 바꾸면 이 파일을 덮어씁니다: 이름을 바꾸거나 다른 폴더에 쓰세요 (-o DIR)</translation>
    </message>
    <message>
        <source>holds WebVTT; its conversion would replace it: rename it or use -o DIR</source>
        <translation>WebVTT 문서라서 변환하면 이 파일을 덮어씁니다: 이름을 바꾸거나 다른 폴더에 쓰세요 (-o DIR)</translation>
    </message>
    <message>
        <source>holds SubRip; its SAMI would replace it: rename it or use -o DIR</source>
        <translation>SubRip 문서라서 SAMI로 바꾸면 이 파일을 덮어씁니다: 이름을 바꾸거나 다른 폴더에 쓰세요 (-o DIR)</translation>
    </message>
    <message>
        <source>it is the output of another input of this batch, which replaces it</source>
        <translation>이 작업의 다른 입력 파일이 만드는 출력 파일이라 그 결과로 바뀝니다</translation>
    </message>
    <message>
        <source>too many languages for a file each</source>
        <translation>언어가 너무 많아 언어마다 파일을 만들 수 없습니다</translation>
    </message>
    <message>
        <source>a sync point names a SubRip cue number the file does not hold</source>
        <translation>싱크 지점이 가리키는 SubRip 자막 번호가 파일에 없습니다</translation>
    </message>
    <message>
        <source>the sync points give no scale from 0.5 to 2 for this file</source>
        <translation>싱크 지점으로 구한 이 파일의 배율이 0.5에서 2 사이가 아닙니다</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>Korean</source>
        <translation>한국어</translation>
    </message>
    <message>
        <source>English</source>
        <translation>영어</translation>
    </message>
    <message>
        <source>Japanese</source>
        <translation>일본어</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>중국어</translation>
    </message>
    <message>
        <source>French</source>
        <translation>프랑스어</translation>
    </message>
    <message>
        <source>German</source>
        <translation>독일어</translation>
    </message>
    <message>
        <source>Spanish</source>
        <translation>스페인어</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>러시아어</translation>
    </message>
    <message>
        <source>Vietnamese</source>
        <translation>베트남어</translation>
    </message>
    <message>
        <source>Thai</source>
        <translation>태국어</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Ad&amp;just Timing...</source>
        <translation>시간 조정(&amp;J)...</translation>
    </message>
    <message>
        <source>Fix subtitles that drift: change the frame rate, or give the right times of the first and the last line</source>
        <translation>점점 어긋나는 자막을 고칩니다: 프레임 속도를 바꾸거나 첫 줄과 마지막 줄의 맞는 시간을 주세요</translation>
    </message>
    <message>
        <source>Subtitle Converter</source>
        <translation>자막 변환기</translation>
    </message>
    <message>
        <source>Format of the converted files</source>
        <translation>변환한 파일의 형식</translation>
    </message>
    <message>
        <source>Text encoding of the files you convert</source>
        <translation>변환할 파일의 텍스트 인코딩</translation>
    </message>
    <message>
        <source>Text encoding of the converted files</source>
        <translation>변환한 파일의 텍스트 인코딩</translation>
    </message>
    <message>
        <source>Line ends of the converted files</source>
        <translation>변환한 파일의 줄바꿈 방식</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>파일(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open…</source>
        <translation>열기(&amp;O)…</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>끝내기(&amp;Q)</translation>
    </message>
    <message>
        <source>Drop zone for subtitle files and folders</source>
        <translation>자막 파일과 폴더를 놓는 곳</translation>
    </message>
    <message>
        <source>Drop subtitle files or folders here</source>
        <translation>자막 파일이나 폴더를 여기에 끌어다 놓으세요</translation>
    </message>
    <message>
        <source>SAMI (.smi, .sami), SubRip (.srt) and WebVTT (.vtt) files are converted and saved beside the originals. Folders are searched for them.</source>
        <translation>SAMI(.smi, .sami), SubRip(.srt), WebVTT(.vtt) 파일을 변환해 원본 옆에 저장합니다. 폴더는 그 안의 자막 파일을 찾아 변환합니다.</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>결과</translation>
    </message>
    <message>
        <source>File</source>
        <translation>파일</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>결과</translation>
    </message>
    <message>
        <source>&amp;Copy Failures</source>
        <translation>실패 목록 복사(&amp;C)</translation>
    </message>
    <message>
        <source>Seconds added to every subtitle time, such as 1.5, -2, 1:30 or 01:02:03,500; negative values make subtitles appear earlier</source>
        <translation>모든 자막 시간에 더할 초 (예: 1.5, -2, 1:30, 01:02:03,500). 음수를 넣으면 자막이 더 일찍 나옵니다</translation>
    </message>
    <message>
        <source>Conversion progress</source>
        <translation>변환 진행률</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>취소</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>도움말(&amp;H)</translation>
    </message>
    <message>
        <source>Open &amp;Folder…</source>
        <translation>폴더 열기(&amp;D)…</translation>
    </message>
    <message>
        <source>&amp;About subconv</source>
        <translation>subconv 정보(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Only failures</source>
        <translation>실패만 보기(&amp;O)</translation>
    </message>
    <message>
        <source>Which languages of a bilingual SAMI file go into its SubRip files: all together, each to its own file (NAME.ko.srt, NAME.en.srt), or only one</source>
        <translation>여러 언어가 든 SAMI 파일의 어떤 언어를 SubRip 파일에 담을지: 모든 언어를 한 파일에, 언어마다 따로 파일로(이름.ko.srt, 이름.en.srt), 또는 한 언어만</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>언어</translation>
    </message>
    <message>
        <source>SubRip files keep the italics, bold, underlining and font colours of SAMI files</source>
        <translation>SAMI 파일의 기울임꼴, 굵게, 밑줄, 글자 색을 SubRip 파일에서도 유지합니다</translation>
    </message>
    <message>
        <source>Sho&amp;w in Folder</source>
        <translation>폴더에서 보기(&amp;W)</translation>
    </message>
    <message>
        <source>&amp;Add Files…</source>
        <translation>파일 추가(&amp;A)…</translation>
    </message>
    <message>
        <source>Choose subtitle files to convert</source>
        <translation>변환할 자막 파일을 고릅니다</translation>
    </message>
    <message>
        <source>Add Folde&amp;r…</source>
        <translation>폴더 추가(&amp;R)…</translation>
    </message>
    <message>
        <source>Choose a folder; the subtitle files under it are converted</source>
        <translation>폴더를 고릅니다. 그 안의 자막 파일이 변환됩니다</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>비우기</translation>
    </message>
    <message>
        <source>Empty the list</source>
        <translation>목록을 비웁니다</translation>
    </message>
    <message>
        <source>Co&amp;nvert Again</source>
        <translation>다시 변환(&amp;N)</translation>
    </message>
    <message>
        <source>Convert the files of the last batch again with the choices shown now</source>
        <translation>지난 작업의 파일을 지금 보이는 선택으로 다시 변환합니다</translation>
    </message>
    <message>
        <source>E&amp;dit</source>
        <translation>편집(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Preferences…</source>
        <translation>환경설정(&amp;P)…</translation>
    </message>
</context>
<context>
    <name>PreferencesDialog</name>
    <message>
        <source>Preferences</source>
        <translation>환경설정</translation>
    </message>
    <message>
        <source>Questions not asked again</source>
        <translation>다시 묻지 않는 질문</translation>
    </message>
    <message>
        <source>Replace existing files</source>
        <translation>기존 파일 바꾸기</translation>
    </message>
    <message>
        <source>Re-time originals in place</source>
        <translation>원본 파일의 시간 옮기기</translation>
    </message>
    <message>
        <source>Ask every time</source>
        <translation>매번 묻기</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>바꾸기</translation>
    </message>
    <message>
        <source>Skip</source>
        <translation>건너뛰기</translation>
    </message>
    <message>
        <source>%1 (until quitting)</source>
        <translation>%1 (종료할 때까지)</translation>
    </message>
    <message>
        <source>&amp;Ask Every Question Again</source>
        <translation>모든 질문을 다시 묻기(&amp;A)</translation>
    </message>
</context>
</TS>
