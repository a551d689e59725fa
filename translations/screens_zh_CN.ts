<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ScreenIds</name>
    <message><source>The wall has no screens (%1 x %2)</source><translation>拼接墙没有屏幕（%1 x %2）</translation></message>
    <message><source>ID1</source><translation>识别码1</translation></message>
    <message><source>ID2</source><translation>识别码2</translation></message>
    <message><source>ID1 (serial number)</source><translation>序列号</translation></message>
    <message><source>ID2 (identification code)</source><translation>识别码</translation></message>
    <message><source>ScreenRow</source><translation>屏幕行号</translation></message>
    <message><source>ScreenCol</source><translation>屏幕列号</translation></message>
    <message><source>%1: &quot;%2&quot; is not a number in the range %3</source><translation>%1：“%2”不是%3范围内的数字</translation></message>
    <message><source>%1: &quot;%2&quot; is not a hexadecimal number in the range %3</source><translation>%1：“%2”不是%3范围内的十六进制数</translation></message>
    <message><source>The position number (row - 1) x %1 + column must not exceed 255</source><translation>位置编号（行号 - 1）× %1 + 列号不能超过255</translation></message>
</context>
<context>
    <name>ScreenCommands</name>
    <message><source>The subtitle must be one line: remove the line break (character U+%1)</source><translation>字幕只能有一行：请删除换行符（字符 U+%1）</translation></message>
    <message><source>The subtitle has %1 characters; at most %2 fit</source><translation>字幕有%1个字符，最多%2个</translation></message>
    <message><source>Screen settings reach columns and rows 1 to %1 only</source><translation>屏幕设置只能用于第1至%1行、第1至%1列的屏幕</translation></message>
</context>
<context>
    <name>CScreenSettingDialog</name>
    <message><source>Please select the screen you want to configure</source><translation>请框选需要配置的屏幕</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
</context>
<context>
    <name>CWndAdvanceSet</name>
    <message><source>Screen Advanced Control</source><translation>屏幕高级设置</translation></message>
    <message><source>FanCtrl</source><translation>风扇控制：</translation></message>
    <message><source>Auto</source><translation>自动</translation></message>
    <message><source>On</source><translation>开启</translation></message>
    <message><source>Off</source><translation>关闭</translation></message>
    <message><source>TI Mode</source><translation>TI Mode</translation></message>
    <message><source>AB Mode</source><translation>AB Mode</translation></message>
    <message><source>Burn Mode</source><translation>拷机模式：</translation></message>
    <message><source>LVDS Bit</source><translation>LVDS Bit</translation></message>
    <message><source>LVDS Polarity</source><translation>LVDS Polarity</translation></message>
    <message><source>Mirror Mode</source><translation>180°翻转：</translation></message>
    <message><source>OverScanVPos</source><translation>重显垂直起点：</translation></message>
    <message><source>OverScanVSize</source><translation>重显垂直大小：</translation></message>
    <message><source>OverScanHPos</source><translation>重显水平起点：</translation></message>
    <message><source>OverScanHSize</source><translation>重显水平大小：</translation></message>
    <message><source>OverScanReset</source><translation>重显率重置：</translation></message>
    <message><source>Reset</source><translation>重置</translation></message>
    <message><source>BootLogo</source><translation>开机Logo：</translation></message>
    <message><source>BootLogoScaler</source><translation>开机拼接Logo：</translation></message>
    <message><source>NoSignalBK</source><translation>无信号背景：</translation></message>
    <message><source>Black</source><translation>黑屏</translation></message>
    <message><source>Blue</source><translation>蓝屏</translation></message>
    <message><source>None</source><translation>无背景</translation></message>
    <message><source>NoSignalZoom</source><translation>无信号拼接Logo：</translation></message>
    <message><source>Maintenance</source><translation>维护：</translation></message>
    <message><source>ResetAll</source><translation>超级复位</translation></message>
    <message><source>SoftUpdate</source><translation>程序升级</translation></message>
</context>
<context>
    <name>CWndScreenPicSet</name>
    <message><source>Screen Image Adjust</source><translation>屏幕图像调整</translation></message>
    <message><source>Auto</source><translation>自动：</translation></message>
    <message><source>ColorAuto</source><translation>色彩自动</translation></message>
    <message><source>PosAuto</source><translation>位置自动</translation></message>
    <message><source>Reset</source><translation>本机复位</translation></message>
    <message><source>Save</source><translation>保存调整</translation></message>
    <message><source>Brightness</source><translation>亮度调节：</translation></message>
    <message><source>Saturability</source><translation>饱和度调节：</translation></message>
    <message><source>Contrast</source><translation>对比度调节：</translation></message>
    <message><source>Sharpness</source><translation>清晰度调节：</translation></message>
    <message><source>RedGain</source><translation>红色增益：</translation></message>
    <message><source>GreenGain</source><translation>绿色增益：</translation></message>
    <message><source>BlueGain</source><translation>蓝色增益：</translation></message>
    <message><source>RedOffset</source><translation>红色补偿：</translation></message>
    <message><source>GreenOffset</source><translation>绿色补偿：</translation></message>
    <message><source>BlueOffset</source><translation>蓝色补偿：</translation></message>
    <message><source>BackLight</source><translation>背光调节：</translation></message>
    <message><source>PWM</source><translation>PWM调节：</translation></message>
    <message><source>Color</source><translation>颜色调节：</translation></message>
    <message><source>Colour choice</source><translation>颜色选择：</translation></message>
    <message><source>Yel</source><translation>黄</translation></message>
    <message><source>Pur</source><translation>紫</translation></message>
    <message><source>Red</source><translation>红</translation></message>
    <message><source>Cyan</source><translation>青</translation></message>
    <message><source>Green</source><translation>绿</translation></message>
    <message><source>Blue</source><translation>蓝</translation></message>
    <message><source>Gray</source><translation>灰</translation></message>
</context>
<context>
    <name>CWndScreenText</name>
    <message><source>Subtitle Settings</source><translation>字幕设置</translation></message>
    <message><source>Content:(Max. 60 characters)</source><translation>字幕内容：（最大60个字符）</translation></message>
    <message><source>Switch</source><translation>字幕开关：</translation></message>
    <message><source>On</source><translation>开启</translation></message>
    <message><source>Off</source><translation>关闭</translation></message>
    <message><source>Size</source><translation>字幕大小：</translation></message>
    <message><source>Small</source><translation>小</translation></message>
    <message><source>Mid</source><translation>中</translation></message>
    <message><source>Big</source><translation>大</translation></message>
    <message><source>Position</source><translation>字幕位置：</translation></message>
    <message><source>Up</source><translation>上</translation></message>
    <message><source>Down</source><translation>下</translation></message>
    <message><source>Color</source><translation>字幕颜色：</translation></message>
    <message><source>White</source><translation>白色</translation></message>
    <message><source>Red</source><translation>红色</translation></message>
    <message><source>Green</source><translation>绿色</translation></message>
    <message><source>Blue</source><translation>蓝色</translation></message>
    <message><source>Transparent</source><translation>背景透明：</translation></message>
    <message><source>Null</source><translation>无</translation></message>
    <message><source>Low</source><translation>低</translation></message>
    <message><source>High</source><translation>高</translation></message>
    <message><source>ShowMode</source><translation>显示模式：</translation></message>
    <message><source>Static</source><translation>静止</translation></message>
    <message><source>Rolling</source><translation>滚动</translation></message>
    <message><source>Text</source><translation>字幕：</translation></message>
    <message><source>Transfer</source><translation>字幕传输</translation></message>
    <message><source>Sync</source><translation>字幕同步</translation></message>
</context>
<context>
    <name>CWndClockTime</name>
    <message><source>Timing screen (at least 1 minute interval)</source><translation>屏幕定时开关（开关至少间隔1分钟）</translation></message>
    <message><source>Confirm</source><translation>应用</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
    <message><source>Monday</source><translation>星期一</translation></message>
    <message><source>Tuesday</source><translation>星期二</translation></message>
    <message><source>Wednesday</source><translation>星期三</translation></message>
    <message><source>Thursday</source><translation>星期四</translation></message>
    <message><source>Friday</source><translation>星期五</translation></message>
    <message><source>Saturday</source><translation>星期六</translation></message>
    <message><source>Sunday</source><translation>星期日</translation></message>
    <message><source>Screen on</source><translation>开启屏幕时间：</translation></message>
    <message><source>Screen off</source><translation>关闭屏幕时间：</translation></message>
    <message><source>on-time &quot;%1&quot;</source><translation>开启时间“%1”</translation></message>
    <message><source>off-time &quot;%1&quot;</source><translation>关闭时间“%1”</translation></message>
    <message><source>Invalid %1: never fires</source><translation>%1无效：不会执行</translation></message>
    <message><source>Next switching: none</source><translation>下次开关：无</translation></message>
    <message><source>screens on</source><translation>屏幕开机</translation></message>
    <message><source>screens off</source><translation>屏幕关机</translation></message>
    <message><source>Next switching: %1 %2, %3</source><translation>下次开关：%1 %2，%3</translation></message>
    <message><source>%1: the screens&apos; on and off times must be at least 1 minute apart; nothing was saved</source><translation>%1：开启与关闭屏幕时间至少间隔1分钟，未保存</translation></message>
    <message><source>, </source><translation>、</translation></message>
</context>
<context>
    <name>CWndScreenIDSet</name>
    <message><source>Screen ID Setting</source><translation>屏幕ID配置</translation></message>
    <message><source>QueryID</source><translation>查询识别码</translation></message>
    <message><source>BuildID</source><translation>生成识别码</translation></message>
    <message><source>ConfigID</source><translation>配置ID</translation></message>
    <message><source>CloseID</source><translation>关闭菜单</translation></message>
    <message><source>Cancel</source><translation>关闭</translation></message>
</context>
<context>
    <name>CWndAdvancePwd</name>
    <message><source>Too many wrong access codes: try again in %1 s</source><translation>密码错误次数过多，请%1秒后再试</translation></message>
</context>
</TS>
